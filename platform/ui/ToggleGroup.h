#pragma once
// Makes its toggles exclusive: at most one on (exactly one unless allowSwitchOff).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns off every other active toggle of the group.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the toggles that are on
    void SetAllTogglesOff(bool sendCallback = true);

private:
    std::vector<Toggle*> Members() const;  // live, active toggles that still name this group
    mutable std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
