/*
 * Stores an on/off state, shows it through the check mark's alpha and settles it with the group.
 * Clicks and both setters go through Set, which may call the group, and the group calls back into
 * the setters of the other members.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
    UpdateGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    // Must be set before the group is notified, as the group counts only toggles that name it.
    group_ = group;
    if (group) {
        group->RegisterToggle(this);
        // Joining a group that already has one on: only one may stay on.
        if (isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool on, bool notify) {
    const bool before = isOn_;
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // isOn_ is already written, so AnyTogglesOn does not count this toggle when it is going
        // off. If no other is on and the group forbids that, it goes back on, and the comparison
        // below raises no event.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    UpdateGraphic();
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
