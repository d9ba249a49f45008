/*
 * Walks the overlay canvases once, collecting visible graphics and interactable widgets under one
 * running draw counter, then checks each widget in two independent ways. A raycast at its centre
 * tells which object receives the pointer there; an overlap test against the collected graphics
 * tells what is painted on top of it later. Report measures afresh at each call and writes the
 * result as tab-separated text.
 */
#include "platform/ui/UiCoverage.h"

#include <algorithm>
#include <sstream>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// Below this a graphic shows nothing worth calling a cover (invisible click catchers, fades at rest).
constexpr float kVisibleAlpha = 0.05f;
// Rectangles that only touch, or overlap by antialiasing's worth, do not cover each other.
constexpr float kOverlapPixels = 2.0f;

struct Drawn {
    GameObject* object;
    Rect rect;
    size_t order;
};

std::string PathOf(GameObject* go) {
    std::string path = go->name;
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

// An object counts as within itself, so a hit on a button's own graphic and a hit on its label
// both count as reaching the button.
bool IsWithin(GameObject* go, GameObject* ancestor) {
    for (Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Rectangles that lie apart give a negative width or height. Spans 0 to 100 and 99 to 200 share 1
// pixel, which is not above the limit, so they do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > kOverlapPixels && h > kOverlapPixels;
}

bool Visible(Graphic& g, GameObject& go) {
    if (!g.enabled()) return false;
    if (auto* text = dynamic_cast<Text*>(&g); text && text->text.empty()) return false;
    return g.color.a * g.rendererAlpha * CanvasGroup::GroupAlpha(&go) > kVisibleAlpha;
}

}  // namespace

std::vector<UiCoverage::Element> UiCoverage::Measure() {
    EventSystem* events = EventSystem::current();
    std::vector<Drawn> graphics, pressables;
    size_t order = 0;
    for (Canvas* canvas : events->canvases()) {
        if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        canvas->ForEachElement([&](GameObject& go) {
            auto* rect = go.GetComponent<RectTransform>();
            if (!rect) return;
            const Rect screen = rect->ScreenRect();
            if (auto* g = go.GetComponent<Graphic>(); g && Visible(*g, go)) graphics.push_back({&go, screen, order});
            if (auto* s = go.GetComponent<Selectable>(); s && s->enabled() && s->IsInteractable())
                pressables.push_back({&go, screen, order});
            // Runs on across canvases, so objects of a later canvas count as drawn later. A widget
            // and a graphic on one object share a number.
            ++order;
        });
    }
    std::vector<Element> out;
    std::vector<RaycastResult> hits;
    for (const Drawn& p : pressables) {
        Element e;
        e.path = PathOf(p.object);
        e.rect = p.rect;
        events->RaycastAll({p.rect.x + p.rect.width * 0.5f, p.rect.y + p.rect.height * 0.5f}, hits);
        GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
        if (!top) {
            // An empty blockedBy means reachable, so a centre without any hit needs a text of its
            // own.
            e.blockedBy = "(nothing: off screen or no target)";
        } else if (!IsWithin(top, p.object)) {
            e.blockedBy = PathOf(top);
        }
        for (const Drawn& g : graphics)
            if (g.order > p.order && !IsWithin(g.object, p.object) && Overlap(g.rect, p.rect))
                e.drawnOver.push_back(PathOf(g.object));
        out.push_back(std::move(e));
    }
    return out;
}

std::string UiCoverage::Report() {
    std::ostringstream s;
    for (const Element& e : Measure()) {
        s << e.path << '\t' << e.rect.x << ' ' << e.rect.y << ' ' << e.rect.width << ' ' << e.rect.height << '\t'
          << (e.blockedBy.empty() ? "-" : e.blockedBy) << '\t';
        if (e.drawnOver.empty()) s << '-';
        for (size_t i = 0; i < e.drawnOver.size(); ++i) s << (i ? "," : "") << e.drawnOver[i];
        s << '\n';
    }
    return s.str();
}

}  // namespace engine
