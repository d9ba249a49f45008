#pragma once
// Builds the on-screen touch controls: a look area over the whole screen, a stick at the lower left and
// round buttons at the lower right (action, "Jump", "Crouch"; the game draws its own start-task prompt). They live on
// their own overlay canvas kept across scene loads, drawn under the game's interface so that its buttons and dialogs
// stay on top, and every object carries CommonOnScreenControl.
#include <functional>

#include "platform/input/KeyCode.h"

namespace engine {

class GameObject;

class OnScreenControls {
public:
    static constexpr const char* kCanvasName = "OnScreenControls";
    static constexpr int kSortingOrder = -100;

    // `holdKey` presses and releases keys for the action button (the window's input); may be empty.
    static GameObject* Create(std::function<void(KeyCode, bool)> holdKey);
};

}  // namespace engine
