#include "platform/ui/Canvas.h"

#include <utility>

#include "platform/app/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// An element's canvas and rectangle, found in one look at its component list.
std::pair<Canvas*, RectTransform*> CanvasAndRect(const GameObject& go) {
    Canvas* canvas = nullptr;
    RectTransform* rt = nullptr;
    for (const auto& component : go.components()) {
        if (component->IsDestroyed()) continue;
        if (!canvas) canvas = detail::ComponentAs<Canvas>(component.get());
        if (!rt) rt = detail::ComponentAs<RectTransform>(component.get());
    }
    return {canvas, rt};
}

template <class Visit>
void Walk(GameObject& go, bool isRoot, const RectTransform* parentRt, Visit& visit) {
    if (!go.activeInHierarchy() || go.IsDestroyed()) return;
    const auto [canvas, rt] = CanvasAndRect(go);
    if (!isRoot && canvas && !canvas->enabled()) return;
    if (rt) rt->SyncSelf(canvas, parentRt);
    visit(go);
    // Children may be added by a visitor; index rather than iterate.
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) Walk(*t->GetChild(i)->gameObject(), false, rt, visit);
}

}  // namespace

// Registers once in the canvas's lifetime. The flag stays set when the canvas is disabled, so
// enabling it again adds no duplicate; EventSystem::canvases() filters out inactive ones.
void Canvas::OnEnable() {
    if (registered_) return;
    registered_ = true;
    EventSystem::current()->RegisterCanvas(this);
}

bool Canvas::isRootCanvas() const {
    // Asked for every rectangle of a layout: the answer holds while the hierarchy does.
    const bool counted = Engine::HasCurrent();
    const uint64_t version = counted ? Engine::Current().hierarchyVersion() : 0;
    if (counted && rootKnown_ && rootVersion_ == version) return isRoot_;
    isRoot_ = true;
    for (Transform* t = transform()->parent(); t && isRoot_; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) isRoot_ = false;
    rootVersion_ = version;
    rootKnown_ = counted;
    return isRoot_;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    // Keeps overwriting the result on the way up, so the topmost canvas wins; with none above, the
    // canvas is its own root.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    // Asked every frame by the layout: the scaler found holds while the hierarchy does.
    const bool counted = Engine::HasCurrent();
    const uint64_t version = counted ? Engine::Current().hierarchyVersion() : 0;
    if (!counted || !scalerKnown_ || scalerVersion_ != version) {
        scaler_ = GetComponent<CanvasScaler>();
        scalerVersion_ = version;
        scalerKnown_ = counted;
    }
    const CanvasScaler* scaler = scaler_;
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Vector2 Canvas::canvasSize() const {
    const float s = scaleFactor();
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
}

Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

void Canvas::DriveRootTransform() {
    DriveRootTransform(GetComponent<RectTransform>());
}

void Canvas::DriveRootTransform(RectTransform* rt) {
    const float s = scaleFactor();
    const Vector2 size = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
    if (rt) {
        rt->anchorMin = rt->anchorMax = Vector2(0);
        rt->pivot = Vector2(0.5f);
        rt->sizeDelta = size;
    }
    Transform* t = transform();
    const Vector3 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0);
    // Write only on change so that transform versions stay still while the screen does.
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != Quat::identity()) t->SetRotation(Quat::identity());
    if (t->localScale() != Vector3(s, s, 1)) t->SetLocalScale({s, s, 1});
}

void Canvas::ForEachElement(const std::function<void(GameObject&)>& visit) {
    Walk(*gameObject(), true, ParentRect(), visit);
}

void Canvas::LayOut() {
    const uint64_t version = Engine::Current().hierarchyVersion();
    if (!layoutListed_ || layoutVersion_ != version) {
        layout_.clear();
        ListLayout(*gameObject(), true, ParentRect());
        layoutVersion_ = version;
        layoutListed_ = true;
        layoutSeen_ = false;
    }
    if (!LayoutInputsChanged()) {
        // Every rectangle is where the last pass put it; only the root follows its transform, which anything
        // may have moved since.
        if (!layout_.empty() && layout_.front().rect && transform()->version() != seenRootVersion_) {
            layout_.front().rect->SyncSelf(layout_.front().canvas, layout_.front().parent);
            seenRootVersion_ = transform()->version();
        }
        return;
    }
    // Syncing moves objects and never changes the hierarchy, so the list holds through the loop.
    for (size_t i = 0; i < layout_.size();) {
        const LayoutEntry& e = layout_[i];
        if (e.nested && !e.nested->enabled()) {
            i = e.end;
            continue;
        }
        if (e.rect) e.rect->SyncSelf(e.canvas, e.parent);
        ++i;
    }
    seenRootVersion_ = transform()->version();
}

bool Canvas::LayoutInputsChanged() {
    bool changed = !layoutSeen_;
    layoutSeen_ = true;
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float scale = scaleFactor();
    const bool drives = DrivesRect();
    if (screen != seenScreen_ || scale != seenScale_ || drives != seenDrives_) changed = true;
    seenScreen_ = screen;
    seenScale_ = scale;
    seenDrives_ = drives;
    // A rectangle above the root canvas is not listed, so its edits cannot be seen: such a canvas always lays out.
    if (!layout_.empty() && layout_.front().parent) changed = true;
    for (LayoutEntry& e : layout_) {
        if (e.rect) {
            const std::array<Vector2, 4> now{e.rect->anchorMin, e.rect->anchorMax, e.rect->pivot, e.rect->sizeDelta};
            if (now != e.seen) {
                e.seen = now;
                changed = true;
            }
        }
        if (e.nested && e.nested->enabled() != e.seenEnabled) {
            e.seenEnabled = e.nested->enabled();
            changed = true;
        }
    }
    return changed;
}

void Canvas::ListLayout(GameObject& go, bool isRoot, const RectTransform* parent) {
    // The walk's order and skips, less the enabled test of nested canvases, which LayOut makes as it goes.
    if (!go.activeInHierarchy() || go.IsDestroyed()) return;
    const auto [canvas, rt] = CanvasAndRect(go);
    const size_t index = layout_.size();
    layout_.push_back({rt, canvas, parent, isRoot ? nullptr : canvas, 0});
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) ListLayout(*t->GetChild(i)->gameObject(), false, rt);
    layout_[index].end = layout_.size();
}

const RectTransform* Canvas::ParentRect() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

}  // namespace engine
