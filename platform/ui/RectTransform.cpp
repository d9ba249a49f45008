/*
 * Resolves rectangles from anchors, pivot and size, and keeps each Transform's local position in
 * step with its parent's rectangle. Nothing is pushed down when a parent changes: `lastRef_`
 * remembers the anchor point already included in the local position, and SyncSelf adds whatever it
 * has moved since. Position reads and writes therefore sync first, and world-space queries sync
 * the whole chain of ancestors. Screen queries build on those world positions.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) {
    return a + (b - a) * t;
}

// The open cache scope's number (0: none open) and the last number handed out.
thread_local uint64_t t_rectPass = 0;
thread_local uint64_t t_lastRectPass = 0;
}  // namespace

// Only the outermost scope takes a number and clears it again; nested ones share it. Numbers keep
// increasing, so a rectangle stored in an earlier scope is not mistaken for a current one.
RectTransform::RectCacheScope::RectCacheScope() {
    if (t_rectPass != 0) return;
    t_rectPass = ++t_lastRectPass;
    opened_ = true;
}

RectTransform::RectCacheScope::~RectCacheScope() {
    if (opened_) t_rectPass = 0;
}

// Looks at the immediate parent only; a plain Transform in between yields null, and the anchors
// then contribute no size.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

// Walks to the top without stopping, so the last canvas found, the outermost, wins.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

// Local coordinates with the pivot at the origin. In a parent 800 wide, anchors 0 to 1,
// `sizeDelta` -20 and pivot 0.5 give width 780 and x -390. While a cache scope is open the first
// result is reused, so a later size change does not show until it closes.
Rect RectTransform::rect() const {
    if (t_rectPass != 0 && rectPass_ == t_rectPass) return rectCached_;
    Rect r;
    if (auto* c = GetComponent<Canvas>(); c && c->DrivesRect()) {
        Vector2 size = c->canvasSize();
        r = {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    } else {
        RectTransform* parent = parentRect();
        Vector2 parentSize = parent ? parent->rect().size() : Vector2(0);
        Vector2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
        r = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    if (t_rectPass != 0) {
        rectPass_ = t_rectPass;
        rectCached_ = r;
    }
    return r;
}

Vector2 RectTransform::AnchorReference(const Vector2& amin, const Vector2& amax, const Vector2& piv) const {
    return AnchorReference(parentRect(), amin, amax, piv);
}

// The point, in the parent's local space, that anchored positions are measured from. For a centred
// parent 800 wide, anchors 0.25 to 0.75 with pivot 0 give -400 + 800 * 0.25 = -200.
Vector2 RectTransform::AnchorReference(const RectTransform* parent, const Vector2& amin, const Vector2& amax,
                                       const Vector2& piv) {
    if (!parent) return Vector2(0);
    Rect pr = parent->rect();
    return pr.min() + pr.size() * Lerp2(amin, amax, piv);
}

void RectTransform::SyncSelf() {
    SyncSelf(GetComponent<Canvas>());
}

void RectTransform::SyncSelf(Canvas* c) {
    SyncSelf(c, parentRect());
}

void RectTransform::SyncSelf(Canvas* c, const RectTransform* parentRt) {
    Transform* t = transform();
    const Transform* parent = t->parent();
    // The canvas places this transform itself; a zero reference makes the anchored position equal
    // the local one.
    if (c && c->DrivesRect()) {
        c->DriveRootTransform(this);
        initialized_ = true;
        lastParent_ = parent;
        lastRef_ = Vector2(0);
        return;
    }
    const Vector2 ref = AnchorReference(parentRt, anchorMin, anchorMax, pivot);
    if (!initialized_) {
        // A new rectangle keeps its object where it is, as if it had been laid out with centred anchors.
        initialized_ = true;
        lastParent_ = parent;
        // Under a centred parent 800 wide, left anchors have a reference of -400 against 0 here,
        // so the step below moves the object 400 left.
        lastRef_ = AnchorReference({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
    } else if (parent != lastParent_) {
        // Re-parented: the Transform already holds the position the caller wanted.
        lastParent_ = parent;
        // Taking the new reference as already applied keeps the shift below from running.
        lastRef_ = ref;
    }
    // Moving by the difference preserves the anchored position. If a right-anchored object's
    // centred parent grows from 800 to 1000, the reference goes from 400 to 500 and the object
    // moves 100 right.
    if (ref != lastRef_) {
        Vector3 lp = t->localPosition();
        lp.x += ref.x - lastRef_.x;
        lp.y += ref.y - lastRef_.y;
        t->SetLocalPosition(lp);
        lastRef_ = ref;
    }
}

void RectTransform::SyncLayout() {
    std::vector<RectTransform*> chain;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) chain.push_back(rt);
    // The chain was collected child first; walking it backwards settles ancestors before
    // descendants.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncSelf();
}

Vector2 RectTransform::anchoredPosition() {
    SyncSelf();
    Vector3 lp = transform()->localPosition();
    return Vector2(lp.x, lp.y) - lastRef_;
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    SyncSelf();
    Vector3 lp = transform()->localPosition();
    transform()->SetLocalPosition({lastRef_.x + position.x, lastRef_.y + position.y, lp.z});
}

// The lower-left corner measured from the lower-left anchor; the parent's size cancels out,
// leaving only `sizeDelta`.
Vector2 RectTransform::offsetMin() {
    return anchoredPosition() - sizeDelta * pivot;
}
Vector2 RectTransform::offsetMax() {
    return anchoredPosition() + sizeDelta * (Vector2(1) - pivot);
}

// Moves the lower-left corner while the opposite one stays. With pivot 0.5, size 100 and anchored
// 50, raising the offset from 0 to 10 gives size 90 and anchored 55, so the far edge remains at
// 100. The old offset must be read before `sizeDelta` changes.
void RectTransform::SetOffsetMin(const Vector2& value) {
    Vector2 offset = value - offsetMin();
    Vector2 anchored = anchoredPosition();
    sizeDelta -= offset;
    SetAnchoredPosition(anchored + offset * (Vector2(1) - pivot));
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    Vector2 offset = value - offsetMax();
    Vector2 anchored = anchoredPosition();
    sizeDelta += offset;
    SetAnchoredPosition(anchored + offset * pivot);
}

// The first sync adopts any new parent under the old anchors, so the second sees only the anchor
// change. The anchored position survives and the object moves.
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    SyncSelf();
    anchorMin = min;
    anchorMax = max;
    SyncSelf();
}

// Solves the size formula of rect() for `sizeDelta`: 300 wide in an 800 parent with anchors 0 to 1
// needs -500.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    RectTransform* parent = parentRect();
    float parentSize = parent ? parent->rect().size()[a] : 0.0f;
    sizeDelta[a] = size - parentSize * (anchorMax[a] - anchorMin[a]);
}

void RectTransform::FillParent(float inset) {
    SetAnchors({0, 0}, {1, 1});
    sizeDelta = Vector2(-2.0f * inset);
    // offsetMin = (inset, inset) and offsetMax = (-inset, -inset) whatever the pivot.
    SetAnchoredPosition(Vector2(inset) * (Vector2(1) - 2.0f * pivot));
}

Vector3 RectTransform::localPosition() {
    SyncSelf();
    return transform()->localPosition();
}

// A pending anchor shift is settled first; otherwise the next sync would add it on top of the
// position set here.
void RectTransform::SetLocalPosition(const Vector3& position) {
    SyncSelf();
    transform()->SetLocalPosition(position);
}

Vector3 RectTransform::position() {
    SyncLayout();
    return transform()->position();
}

void RectTransform::SetPosition(const Vector3& position) {
    SyncLayout();
    transform()->SetPosition(position);
}

const Matrix4x4& RectTransform::localToWorldMatrix() {
    SyncLayout();
    return transform()->localToWorldMatrix();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    const Matrix4x4& m = localToWorldMatrix();
    auto corners = GetLocalCorners();
    for (Vector3& c : corners) c = Vector3(m * Vector4(c, 1.0f));
    return corners;
}

// The axis-aligned bounds of the four corners, so a rotated rectangle reports a larger area.
// Without a camera, world coordinates are taken as pixels.
Rect RectTransform::ScreenRect() {
    auto corners = GetWorldCorners();
    Canvas* root = rootCanvas();
    Camera* cam = root && root->renderMode == RenderMode::WorldSpace ? root->eventCamera() : nullptr;
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Vector3& w : corners) {
        Vector3 s = cam ? cam->WorldToScreenPoint(w) : w;
        lo = glm::min(lo, Vector2(s));
        hi = glm::max(hi, Vector2(s));
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Intersects a ray through the screen point with the rectangle's plane, without testing its
// bounds. The outputs are written only on success.
bool RectTransform::ScreenPointToLocalPoint(const Vector2& screen, Vector2& local, Vector3* world, float* distance) {
    const Matrix4x4 m = localToWorldMatrix();
    Canvas* root = rootCanvas();
    Vector3 origin, direction;
    bool worldSpace = root && root->renderMode == RenderMode::WorldSpace;
    if (worldSpace) {
        Camera* cam = root->eventCamera();
        if (!cam) return false;
        Ray ray = cam->ScreenPointToRay(screen);
        origin = ray.origin;
        direction = ray.direction;
    } else {
        origin = Vector3(screen, -1e6f);
        direction = Vec::forward;
    }
    const Vector3 planePoint(m[3]);
    // The inverse transpose keeps the normal perpendicular to the plane under uneven scaling.
    const Vector3 normal = Vec::Normalized(glm::transpose(glm::inverse(glm::mat3(m))) * Vec::forward);
    const float denom = glm::dot(normal, direction);
    // Seen edge-on, the plane has no usable intersection.
    if (std::fabs(denom) < 1e-8f) return false;
    const float t = glm::dot(normal, planePoint - origin) / denom;
    // A negative distance means the plane lies behind the ray's origin.
    if (worldSpace && t < 0) return false;
    const Vector3 hit = origin + direction * t;
    const Vector3 l = Vector3(glm::inverse(m) * Vector4(hit, 1.0f));
    local = Vector2(l.x, l.y);
    if (world) *world = hit;
    if (distance) *distance = worldSpace ? t : 0.0f;
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) {
    Vector2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

}  // namespace engine
