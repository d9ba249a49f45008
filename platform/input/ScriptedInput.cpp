/*
 * Builds each sample from a lasting held state, overlaid with taps and scroll that Sample then
 * clears.
 */
#include "platform/input/ScriptedInput.h"

namespace engine {

void ScriptedInput::HoldButton(const std::string& name, bool down) {
    if (down)
        held_.buttons.insert(name);
    else
        held_.buttons.erase(name);
}

// The pointer stays at this position after the click ends.
void ScriptedInput::ClickAt(const Vector2& screenPosition) {
    held_.pointer = screenPosition;
    tapMouse_ = true;
}

// Also drops taps and scroll not yet sampled, and returns the pointer to zero.
void ScriptedInput::ReleaseAll() {
    held_ = InputFrame{};
    tapButtons_.clear();
    tapKeys_.clear();
    tapMouse_ = false;
    pendingScroll_ = 0.0f;
}

void ScriptedInput::Sample(InputFrame& frame) {
    frame = held_;
    for (auto& b : tapButtons_) frame.buttons.insert(b);
    for (KeyCode k : tapKeys_) frame.keys[static_cast<size_t>(k)] = true;
    if (tapMouse_) frame.mouseButtons[0] = true;
    frame.scroll = pendingScroll_;
    pendingScroll_ = 0.0f;
    tapButtons_.clear();
    tapKeys_.clear();
    tapMouse_ = false;
}

}  // namespace engine
