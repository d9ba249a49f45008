/*
 * Turns the frame's touch or mouse sample into handler calls on interface objects, and gives the
 * renderer a draw list of the canvases. At frame start the layout is settled and the topmost
 * graphic under a pointer is found; enter/exit, press, drag and release then follow in that order.
 * What a pointer hovers, pressed and drags stays in pointers_ between frames. canvases() supplies
 * the bottom-to-top order that drawing follows and raycasts reverse.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace engine {

namespace {

constexpr double kDoubleClickSeconds = 0.3;

class DrawSource : public IUIDrawSource {
public:
    explicit DrawSource(EventSystem* owner) : owner_(owner) {}
    void BuildUIDrawList(UIDrawList& out) override { owner_->BuildDrawList(out); }

private:
    EventSystem* owner_;
};

bool IsAncestorOrSelf(GameObject* maybeAncestor, GameObject* go) {
    for (GameObject* g = go; g; g = ExecuteEvents::Parent(g))
        if (g == maybeAncestor) return true;
    return false;
}

// Nearest object to a, or a itself, that is also b or above b; null when either is null or they
// share no ancestor. For two rows of one list it is the list.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* g = a; g; g = ExecuteEvents::Parent(g))
        if (IsAncestorOrSelf(g, b)) return g;
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() : drawSource_(std::make_shared<DrawSource>(this)) {
    // Join the frame after the input service, so that pointer processing reads this frame's sample.
    Input::System();
    RenderWorld::Current().AddUISource(drawSource_);
}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    return Engine::Current().GetOrAddService<EventSystem>();
}

// There is no duplicate check: Canvas::OnEnable registers a canvas once, and its entry stays
// through disabling while canvases() filters out what is inactive.
void EventSystem::RegisterCanvas(Canvas* canvas) {
    canvases_.emplace_back(canvas);
}

// Active root canvases, bottom first. Nested ones are left out because their root's walk already
// reaches them. Also refreshes worldCanvases_, which HitStillHolds reads later.
std::vector<Canvas*> EventSystem::canvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    worldCanvases_ = false;
    for (auto& c : canvases_)
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && c->isRootCanvas()) {
            out.push_back(c.get());
            worldCanvases_ |= c->renderMode != RenderMode::ScreenSpaceOverlay;
        }
    // Stable, so canvases with equal sortingOrder keep the order they registered in and the later
    // one is on top. A world-space canvas at 100 still comes before an overlay at 0.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        const bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return !ao;  // world-space canvases under the overlays
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void EventSystem::OnFrameStart() {
    // When the mouse is the only pointer, its raycast is the first thing to run and walks every element
    // in the same way, settling the layout as it goes; a separate layout pass would repeat that walk.
    layoutSettled_ = false;
    if (!MouseRaycastComesFirst()) UpdateLayout();
    ProcessPointers();
    // A motionless mouse can keep its last hit without a raycast, and then nothing has laid the
    // canvases out yet.
    if (!layoutSettled_) UpdateLayout();
}

// Mirrors the early exits of ProcessPointers: true when that method would go straight to the mouse
// with no handler run beforehand. The two have to change together.
bool EventSystem::MouseRaycastComesFirst() const {
    if (!sendPointerEvents || !Input::touches().empty() || Input::touchUsed()) return false;
    for (const auto& [id, pointer] : pointers_)
        if (id != kMousePointerId) return false;  // a vanished finger is released first, running handlers
    return true;
}

void EventSystem::UpdateLayout() {
    RectTransform::RectCacheScope cache;  // the walk moves objects, never resizes them
    for (Canvas* c : canvases()) c->LayOut();
    layoutSettled_ = true;
}

// Fills results topmost first, so front() is what the pointer touches. With a panel and its child
// button on a canvas at order 0 and a dialog at order 10, the result is dialog, button, panel.
void EventSystem::RaycastAll(const Vector2& screen, std::vector<RaycastResult>& results) {
    results.clear();
    layoutSettled_ = true;
    RectTransform::RectCacheScope cache;  // hit tests only read the layout
    auto list = canvases();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Canvas* canvas = *it;
        std::vector<RaycastResult> hits;
        int depth = 0;
        canvas->ForEachElement([&](GameObject& go) {
            ++depth;
            // Every element of every canvas, every frame: read the component list in place rather than
            // gathering a copy.
            const auto& components = go.components();
            for (size_t i = 0; i < components.size(); ++i) {
                Graphic* g = detail::ComponentAs<Graphic>(components[i].get());
                if (!g || g->IsDestroyed()) continue;
                if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
                if (!CanvasGroup::GroupBlocksRaycasts(&go)) continue;
                RaycastResult r;
                if (!g->Raycast(screen, &r.worldPosition, &r.distance)) continue;
                r.gameObject = &go;
                r.graphic = g;
                r.canvas = canvas;
                r.depth = depth;
                r.screenPosition = screen;
                hits.push_back(r);
            }
        });
        results.insert(results.end(), hits.rbegin(), hits.rend());
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    return PointerOver(pointerId) != nullptr;
}

GameObject* EventSystem::PointerOver(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.data.pointerEnter.get();
}

// While sendPointerEvents is off nothing is released either: presses and hovers stay as they were
// until it is on again.
void EventSystem::ProcessPointers() {
    if (!sendPointerEvents) return;
    const auto& touches = Input::touches();
    // A finger that vanished without an Ended sample ends its press where it was.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const int id = it->first;
        const bool present =
            std::any_of(touches.begin(), touches.end(), [id](const TouchPoint& t) { return t.fingerId == id; });
        if (id == kMousePointerId || present) {
            ++it;
            continue;
        }
        // Releasing over the object last entered means the press can still become a click. The
        // exits come second because they clear pointerEnter.
        Release(it->second.data, it->second.data.pointerEnter.get());
        HandleEnterExit(it->second.data, nullptr);
        it = pointers_.erase(it);
    }
    if (!touches.empty()) {
        for (const TouchPoint& t : touches) {
            Pointer& p = pointers_[t.fingerId];
            p.data.pointerId = t.fingerId;
            const bool began = t.phase == TouchPoint::Phase::Began;
            const bool ended = t.phase == TouchPoint::Phase::Ended;
            ProcessPointer(p, t.position, began, !ended, ended);
            if (ended) {
                HandleEnterExit(p.data, nullptr);  // the finger is gone
                pointers_.erase(t.fingerId);
            }
        }
        return;
    }
    if (Input::touchUsed()) return;
    Pointer& mouse = pointers_[kMousePointerId];
    mouse.data.pointerId = kMousePointerId;
    ProcessPointer(mouse, Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                   Input::GetMouseButtonUp(0));
}

// Hover is settled before the press. Press and release are separate tests, so a click that starts
// and ends within one frame gets both.
void EventSystem::ProcessPointer(Pointer& p, const Vector2& position, bool pressed, bool held, bool released) {
    PointerEventData& d = p.data;
    const bool still = p.seen && position == d.position && !pressed && !released;
    d.delta = p.seen ? position - d.position : Vector2(0);
    d.position = position;
    p.seen = true;
    if (!still || !HitStillHolds(p)) {
        RaycastAll(position, hits_);
        d.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
        p.overSomething = !hits_.empty();
    }
    GameObject* target = d.pointerCurrentRaycast.gameObject.get();

    HandleEnterExit(d, target);
    if (pressed) Press(d, target);
    if (held && !pressed) Drag(d);
    if (released) Release(d, target);
}

// Decides whether a still pointer may reuse its last hit. World-space hits are cast again, since
// the camera or canvas can move, and so is empty space while a world-space canvas is listed.
// Presses and releases bypass this, so a reused hit settles just the hover.
bool EventSystem::HitStillHolds(const Pointer& p) const {
    if (!p.overSomething) return !worldCanvases_;
    const RaycastResult& hit = p.data.pointerCurrentRaycast;
    const Graphic* g = hit.graphic.get();
    const Canvas* canvas = hit.canvas.get();
    return g && hit.gameObject && canvas && canvas->renderMode == RenderMode::ScreenSpaceOverlay && !g->IsDestroyed() &&
           g->isActiveAndEnabled() && g->raycastTarget && CanvasGroup::GroupBlocksRaycasts(hit.gameObject.get());
}

void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* target) {
    // With no previous object, CommonRoot gives null and the whole chain is entered below. Parents
    // still in hovered when pointerEnter has gone null get their exit first, so that they are not
    // listed twice.
    if (!target || !d.pointerEnter) {
        for (auto it = d.hovered.rbegin(); it != d.hovered.rend(); ++it)
            if (GameObject* h = it->get())
                ExecuteEvents::Execute<IPointerExitHandler>(h, d, &IPointerExitHandler::OnPointerExit);
        d.hovered.clear();
        if (!target) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter.get() == target) return;
    // Objects above both old and new keep their hover: going from row 1 to row 2 of a list, row 1
    // exits, row 2 enters and the list hears nothing.
    GameObject* common = CommonRoot(d.pointerEnter.get(), target);
    for (GameObject* g = d.pointerEnter.get(); g && g != common; g = ExecuteEvents::Parent(g)) {
        ExecuteEvents::Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
        std::erase_if(d.hovered, [g](const Ref<GameObject>& h) { return h.get() == g || !h; });
    }
    // Set between the two loops: exit handlers still see the old object in pointerEnter, enter
    // handlers the new one.
    d.pointerEnter = target;
    for (GameObject* g = target; g && g != common; g = ExecuteEvents::Parent(g)) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g, d, &IPointerEnterHandler::OnPointerEnter);
        d.hovered.emplace_back(g);
    }
}

void EventSystem::Press(PointerEventData& d, GameObject* target) {
    d.eligibleForClick = true;
    d.delta = Vector2(0);
    d.dragging = false;
    // Reset before any handler runs, so OnInitializePotentialDrag can switch the threshold off for
    // this press.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(target, d, &IPointerDownHandler::OnPointerDown);
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    const double now = Time::unscaledTime();
    // The gap runs from press to press: presses on one object at 1.00, 1.25 and 1.50 s count 1, 2,
    // 3, and a gap of 0.3 s or more starts again at 1. OnPointerDown ran earlier and saw the
    // previous count.
    if (pressed && pressed == d.lastPress.get() && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = target;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
    if (GameObject* drag = d.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        // Measured from the press point, so slow movement adds up: (100, 100) to (103, 104) is 5
        // pixels. Once dragging is set, moving back does not end the drag.
        const bool farEnough = glm::length(d.position - d.pressPosition) >= static_cast<float>(pixelDragThreshold);
        if (d.useDragThreshold && !farEnough) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
    }
    // Still true on later frames, but pointerPress is null by then, so OnPointerUp is not sent
    // twice. Release then stores a null lastPress, which restarts the click count.
    if (d.pointerPress.get() != drag) {
        // Dragging something else than what was pressed (a list under a button): the press is off.
        if (GameObject* press = d.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag);
}

// Order is up, click, end of drag. Letting go over another object gives OnPointerUp without a
// click. The fields are cleared last, so click handlers can still read dragging: an object that
// takes both press and drag stays eligible for a click after being dragged.
void EventSystem::Release(PointerEventData& d, GameObject* target) {
    GameObject* press = d.pointerPress.get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    if (press && press == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
    d.lastPress = press;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
}

// Appends batches bottom first. ForEachElement syncs rectangles again here, so moves made after
// frame start are drawn in place.
void EventSystem::BuildDrawList(UIDrawList& out) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (Canvas* canvas : canvases()) {
        UICanvasBatch batch;
        batch.overlay = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        batch.sortingOrder = canvas->sortingOrder;
        if (batch.overlay) {
            // World units are screen pixels: on an 800 × 600 screen, (0, 0) maps to (-1, -1) and
            // (800, 600) to (1, 1).
            batch.viewProjection = glm::ortho(0.0f, w, 0.0f, h, -10000.0f, 10000.0f);
        } else {
            Camera* cam = canvas->eventCamera();
            if (!cam) continue;
            batch.viewProjection = cam->projectionMatrix() * cam->worldToCameraMatrix();
        }
        // Widget state first, so graphics drawn before their widget still show it.
        canvas->ForEachElement([](GameObject& go) {
            for (auto& c : go.components()) {
                if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
                // Separate tests rather than else-if, since one component can be several of these
                // types.
                if (auto* slider = dynamic_cast<Slider*>(c.get())) slider->UpdateVisuals();
                if (auto* toggle = dynamic_cast<Toggle*>(c.get())) toggle->UpdateGraphic();
                if (auto* sel = dynamic_cast<Selectable*>(c.get())) sel->ApplyTransition();
            }
        });
        canvas->ForEachElement([&](GameObject& go) {
            const float alpha = CanvasGroup::GroupAlpha(&go);
            for (Graphic* g : go.GetComponents<Graphic>())
                if (g->isActiveAndEnabled()) g->PopulateDraw(batch.items, alpha);
        });
        out.canvases.push_back(std::move(batch));
    }
}

}  // namespace engine
