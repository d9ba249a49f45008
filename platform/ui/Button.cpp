/*
 * Turns a left click on an active, interactable button into an onClick call.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
