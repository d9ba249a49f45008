/*
 * These are stateless queries on the live interface. Buttons filters what can be pressed under a
 * root, FindButton picks from that list by name or caption, and VerdictButton builds on both.
 * Clickable and TopAt instead ask the event system what lies under a screen point, which
 * ScreenPoint gives for a widget.
 */
#include "app/autoplay/UiProbe.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

bool UiProbe::Visible(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

bool UiProbe::Contains(std::string_view text, std::string_view word) {
    // Needed for an empty text too: the search would then return its end, which reads as not
    // found.
    if (word.empty()) return true;
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char can hold, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

std::vector<engine::Button*> UiProbe::Buttons(const engine::GameObject* root) {
    std::vector<engine::Button*> out;
    if (!Visible(root)) return out;
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>())
        if (b->enabled() && b->IsInteractable()) out.push_back(b);
    return out;
}

engine::Button* UiProbe::FindButton(const engine::GameObject* root, std::initializer_list<std::string_view> words) {
    // Button order decides, not word order: an earlier button matching the last word beats a later
    // one matching the first.
    for (engine::Button* b : Buttons(root)) {
        if (words.size() == 0) return b;
        const std::string caption = Caption(b);
        for (std::string_view w : words)
            if (Contains(b->gameObject()->name, w) || Contains(caption, w)) return b;
    }
    return nullptr;
}

engine::Button* UiProbe::VerdictButton(const engine::GameObject* root, bool correct) {
    // The correct button is found by exclusion, because "incorrect" contains "correct" and a
    // search for that word could return the wrong button. When no button says wrong, a false
    // verdict gives null and a true one gives the first button.
    engine::Button* wrong = FindButton(root, {"wrong", "incorrect"});
    if (!correct) return wrong;
    for (engine::Button* b : Buttons(root))
        if (b != wrong) return b;
    return nullptr;
}

std::string UiProbe::Caption(const engine::Component* widget) {
    if (!widget) return {};
    if (auto* t = widget->gameObject()->GetComponentInChildren<engine::Text>()) return t->text;
    return {};
}

engine::Vector2 UiProbe::ScreenPoint(const engine::Component* widget) {
    if (!widget) return engine::Vector2(0.0f);
    auto* rect = widget->gameObject()->GetComponent<engine::RectTransform>();
    // A widget without a RectTransform gives (0, 0), the same as a null widget.
    return rect ? rect->ScreenRect().center() : engine::Vector2(0.0f);
}

bool UiProbe::Clickable(const engine::Selectable* widget) {
    if (!widget || !Visible(widget->gameObject()) || !widget->enabled() || !widget->IsInteractable()) return false;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(ScreenPoint(widget), hits);
    // The first hit is taken as the top-most one; with no hit at all the widget does not count as
    // clickable.
    if (hits.empty() || !hits.front().isValid()) return false;
    // The top-most graphic must be the widget or one of its children (its caption, its image).
    for (const engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == widget->gameObject()) return true;
    return false;
}

engine::GameObject* UiProbe::TopAt(const engine::Vector2& screenPoint) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return nullptr;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(screenPoint, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}
