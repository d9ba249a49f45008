/*
 * Keeps a list of toggles and switches the others off when one goes on. Work on the toggles starts
 * from Members, which filters the list to those that are alive, active and still in this group.
 * Switching goes through the toggles' own setters, which ask the group again through AnyTogglesOn.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Toggles register on joining and on each enable, so repeats are ignored.
    for (auto& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return t.get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::Members() const {
    // Drops references to destroyed toggles, which is why the list is mutable.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t->group() == this && t->isActiveAndEnabled()) out.push_back(t.get());
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Members returns a separate vector, so a listener that changes the group's list does not
    // disturb this loop.
    for (Toggle* t : Members()) {
        if (t == toggle || !t->isOn()) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    auto m = Members();
    return std::any_of(m.begin(), m.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff;
    // Without this, the last toggle to go off would find no other on and switch itself back on.
    allowSwitchOff = true;
    for (Toggle* t : Members()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

}  // namespace engine
