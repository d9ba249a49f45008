#pragma once
// UiProbe is the player's eye on the interface: which buttons are on screen and can be pressed, what they
// say, and where on the screen to click them. A button counts as clickable only when the top-most widget
// under its centre belongs to it, so nothing covering it (a fade, an ad, another dialog) is clicked through.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Button;
class Component;
class GameObject;
class Selectable;
}  // namespace engine

class UiProbe {
public:
    static bool Visible(const engine::GameObject* object);
    // The active, interactable buttons under `root` (itself included), in scene order.
    static std::vector<engine::Button*> Buttons(const engine::GameObject* root);
    // The first of those whose object name or caption holds one of `words` (any case); with no words, the
    // first of them.
    static engine::Button* FindButton(const engine::GameObject* root,
                                      std::initializer_list<std::string_view> words = {});
    // A judging dialog's verdict: the wrong button is the one that says so, the correct one the first other.
    static engine::Button* VerdictButton(const engine::GameObject* root, bool correct);
    // The caption: the text of the first Text among the button's children, or "".
    static std::string Caption(const engine::Component* widget);
    // The centre of the widget's rectangle in screen pixels (from the lower-left corner).
    static engine::Vector2 ScreenPoint(const engine::Component* widget);
    // Interactable, on screen and not covered at its centre.
    static bool Clickable(const engine::Selectable* widget);
    // The top-most widget object under a screen point, or null.
    static engine::GameObject* TopAt(const engine::Vector2& screenPoint);
    static bool Contains(std::string_view text, std::string_view word);
};
