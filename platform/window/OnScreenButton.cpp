/*
 * Turns presses into a held state and passes each change to the named button, the key callback and
 * the image's opacity. Disabling also releases, so a button hidden under a finger does not stay
 * held.
 */
#include "platform/window/OnScreenButton.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"

namespace engine {

void OnScreenButton::Set(bool down) {
    if (held_ == down) return;
    held_ = down;
    if (!buttonName.empty()) Input::SetVirtualButton(buttonName, down);
    if (key != KeyCode::None && holdKey) holdKey(key, down);
    if (auto* image = GetComponent<Image>()) image->rendererAlpha = down ? 1.0f : 0.7f;
}

void OnScreenButton::OnPointerDown(PointerEventData&) {
    Set(true);
}
void OnScreenButton::OnPointerUp(PointerEventData&) {
    Set(false);
}
void OnScreenButton::OnDisable() {
    Set(false);
}

}  // namespace engine
