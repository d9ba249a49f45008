#pragma once
// The root of a user-interface layer. An overlay canvas covers the screen: its rectangle is the screen size
// divided by the scale factor of its CanvasScaler, and its world space is screen pixels, drawn on top of
// every camera. A world-space canvas is a rectangle in the scene, placed by its Transform and seen through
// the cameras; pointers reach it through `worldCamera` (else the main camera).
//
// Canvases draw and take pointer events in sortingOrder (higher on top; world-space ones below every
// overlay); inside a canvas, children draw after their parent and later siblings on top. A canvas inside
// another canvas only groups its children: disabling it hides them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"

namespace engine {

class CanvasScaler;
class GameObject;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    // Full-screen covers (the fades of scene and layer changes) sort above every screen of the game.
    static constexpr int kCoverSortingOrder = 30000;
    // A dialog that waits for the player's answer sorts above the covers as well: a fade that starts as it
    // opens, or one held dark on scaled time while the dialog has slowed the game, must not hide it.
    static constexpr int kAnswerDialogSortingOrder = 31000;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Ref<Camera> worldCamera;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Canvas units per screen pixel's worth of layout: the CanvasScaler's factor, 1 without one (and for
    // world-space canvases).
    float scaleFactor() const;
    // The overlay rectangle's size in canvas units (screen / scale factor).
    Vector2 canvasSize() const;
    // The camera that turns screen points into rays for this canvas: null for overlays.
    Camera* eventCamera() const;

    // A root overlay canvas drives its own RectTransform and Transform.
    bool DrivesRect() const { return renderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas(); }
    void DriveRootTransform();
    void DriveRootTransform(RectTransform* rt);  // rt: this object's rectangle, as GetComponent finds it

    // Pre-order walk of the active objects under this canvas (this one first), skipping the subtrees of
    // disabled nested canvases; each object's RectTransform is brought up to date before it is visited.
    void ForEachElement(const std::function<void(GameObject&)>& visit);
    // The same walk with nothing to visit: only the layout. The walk's elements are listed once and the list is
    // kept while the engine's hierarchy stands; each frame compares what a layout reads (the rectangles' anchors,
    // pivots and sizes, nested canvases' enabled flags, the screen and the scale) with the last frame's, and
    // lays the elements out again only when some of it changed.
    void LayOut();

    void OnEnable() override;

private:
    struct LayoutEntry {
        RectTransform* rect;            // null for an object without one
        Canvas* canvas;                 // the object's own canvas, or null
        const RectTransform* parent;    // the parent object's rectangle, or null
        Canvas* nested;                 // a canvas below the root: its subtree waits while it is disabled
        size_t end;                     // one past the last entry of the object's subtree
        std::array<Vector2, 4> seen{};  // anchorMin, anchorMax, pivot and sizeDelta at the last look
        bool seenEnabled = false;       // the nested canvas's enabled flag at the last look
    };
    // Compares the layout's inputs with the last look and keeps the new ones; true when something changed.
    bool LayoutInputsChanged();
    const RectTransform* ParentRect() const;
    void ListLayout(GameObject& go, bool isRoot, const RectTransform* parent);

    bool registered_ = false;
    std::vector<LayoutEntry> layout_;
    uint64_t layoutVersion_ = 0;  // the hierarchy's count layout_ was listed at
    bool layoutListed_ = false;
    bool layoutSeen_ = false;  // the entries' `seen` fields hold the inputs of a layout pass
    Vector2 seenScreen_{0};
    float seenScale_ = 0;
    bool seenDrives_ = false;
    uint64_t seenRootVersion_ = 0;      // this object's transform as the last pass left it
    mutable uint64_t rootVersion_ = 0;  // the same for isRoot_
    mutable bool rootKnown_ = false;
    mutable bool isRoot_ = true;
    mutable const CanvasScaler* scaler_ = nullptr;  // this object's scaler at scalerVersion_
    mutable uint64_t scalerVersion_ = 0;
    mutable bool scalerKnown_ = false;
};

}  // namespace engine
