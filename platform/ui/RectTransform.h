#pragma once
// The layout rectangle of a user-interface object, placed relative to its parent's rectangle by anchors, a
// pivot, an anchored position and a size delta — the usual model of component engines, so layouts hold when
// the screen changes size or shape.
//
// The object's Transform stays the single source of its position: anchoredPosition is derived from the
// Transform's local position and the anchor reference point, and when the reference point moves (the parent
// was resized, the anchors or the pivot changed) the local position follows so the anchored position stays
// put. Rotation and scale are the Transform's own. Under an overlay canvas, world space is screen pixels
// from the lower-left corner; under a world-space canvas, world units.
//
// Changing anchors or pivot through the fields takes effect at the next layout query or frame; set
// positions through this class (SetAnchoredPosition, SetLocalPosition, SetPosition) after such a change.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Rect.h"

namespace engine {

class Canvas;
class Transform;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};

    Vector2 anchoredPosition();
    void SetAnchoredPosition(const Vector2& position);
    // The lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin();
    Vector2 offsetMax();
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners, inset by `inset` on every side.
    void FillParent(float inset = 0.0f);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;

    // While one of these is open, rect() remembers each result. For passes that only read the layout,
    // such as a raycast over every element, which would otherwise rebuild each ancestor's rectangle
    // again for every descendant. Nothing may change anchors, pivots, size deltas, parents or the screen
    // while it is open. Nested scopes share the outermost one.
    class RectCacheScope {
    public:
        RectCacheScope();
        ~RectCacheScope();
        RectCacheScope(const RectCacheScope&) = delete;
        RectCacheScope& operator=(const RectCacheScope&) = delete;

    private:
        bool opened_ = false;
    };

    Vector3 localPosition();
    void SetLocalPosition(const Vector3& position);
    Vector3 position();  // world
    void SetPosition(const Vector3& position);
    const Matrix4x4& localToWorldMatrix();

    // World corners in the order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners();
    std::array<Vector3, 4> GetLocalCorners() const;
    // Screen-pixel bounds of the rectangle (through the canvas camera for world-space canvases).
    Rect ScreenRect();

    // The local point under a screen point, on the rectangle's plane; false when the point has no
    // projection there (no camera for a world-space canvas, plane seen edge-on or behind the camera).
    bool ScreenPointToLocalPoint(const Vector2& screen, Vector2& local, Vector3* world = nullptr,
                                 float* distance = nullptr);
    bool ContainsScreenPoint(const Vector2& screen);

    RectTransform* parentRect() const;
    Canvas* canvas() const;      // nearest canvas up the hierarchy
    Canvas* rootCanvas() const;  // outermost canvas up the hierarchy

    // Brings this rectangle's and its ancestors' local positions up to date (top down).
    void SyncLayout();
    // Only this one; its parent is assumed current (walks call it parents first). A walk that has looked at
    // the object's components already passes the object's own canvas (or null for none), and the parent's
    // rectangle (or null for none) as parentRect() would find it.
    void SyncSelf();
    void SyncSelf(Canvas* ownCanvas);
    void SyncSelf(Canvas* ownCanvas, const RectTransform* parent);

private:
    Vector2 AnchorReference(const Vector2& amin, const Vector2& amax, const Vector2& piv) const;
    static Vector2 AnchorReference(const RectTransform* parent, const Vector2& amin, const Vector2& amax,
                                   const Vector2& piv);

    bool initialized_ = false;
    const Transform* lastParent_ = nullptr;  // compared, never followed
    Vector2 lastRef_{0};
    mutable uint64_t rectPass_ = 0;  // the cache scope rectCached_ was computed in
    mutable Rect rectCached_{};
};

}  // namespace engine
