#pragma once
// Turns the pointer (mouse button 0, or each finger) into events on the interface. It runs at the start of
// every frame, right after input sampling (it asks for the input service first, so it always comes after
// it): it lays the canvases out, finds the top-most raycast-target graphic under each pointer — canvases by
// sortingOrder, overlays above world-space ones, later objects above earlier ones — and sends enter/exit,
// down, up, click (press and release over the same object) and drag to the handlers on that object or its
// nearest ancestor that has one. So when Update runs, button listeners have already run and
// IsPointerOverGameObject() describes this frame.
//
// Touches are processed when present; the mouse otherwise (and never while the input marks the pointer as
// emulated from touch), so one tap never clicks twice.
//
// A pointer that neither moved nor pressed nor released keeps what it was over while that is still a live,
// active raycast target on an overlay canvas; the hit test is skipped then (the layout is still settled
// every frame). A widget that appears under a resting pointer is entered when the pointer next moves or
// presses.
//
// It also builds the interface's draw list for the renderer (see UIDrawList.h).
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class Canvas;
class GameObject;

class EventSystem : public IEngineSystem {
public:
    static constexpr int kMousePointerId = -1;

    EventSystem();
    ~EventSystem() override;

    // The running engine's event system, created on first use.
    static EventSystem* current();

    int pixelDragThreshold = 10;
    bool sendPointerEvents = true;

    // Whether the pointer (the mouse, or the finger with that id) is over a raycast-target graphic.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // The object that pointer is over, or null.
    GameObject* PointerOver(int pointerId = kMousePointerId) const;
    // Raycast-target graphics under a screen point, top-most first.
    void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results);

    void RegisterCanvas(Canvas* canvas);
    // Live, enabled root canvases in drawing order (bottom first).
    std::vector<Canvas*> canvases();

    void UpdateLayout();
    void ProcessPointers();
    void BuildDrawList(UIDrawList& out);

    void OnFrameStart() override;

private:
    struct Pointer {
        PointerEventData data;
        bool seen = false;
        bool overSomething = false;  // the last hit test found a target
    };
    bool MouseRaycastComesFirst() const;
    bool HitStillHolds(const Pointer& p) const;
    void ProcessPointer(Pointer& p, const Vector2& position, bool pressed, bool held, bool released);
    void HandleEnterExit(PointerEventData& d, GameObject* target);
    void Press(PointerEventData& d, GameObject* target);
    void Release(PointerEventData& d, GameObject* target);
    void Drag(PointerEventData& d);

    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Pointer> pointers_;
    std::vector<RaycastResult> hits_;
    bool layoutSettled_ = false;  // this frame, by a layout pass or a raycast walk
    bool worldCanvases_ = false;  // among the canvases last listed: their hits follow the camera
    std::shared_ptr<IUIDrawSource> drawSource_;
};

}  // namespace engine
