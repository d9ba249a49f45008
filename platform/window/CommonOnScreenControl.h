#pragma once
// Marks the objects of the on-screen touch controls (joystick, buttons, look area), so that code and tests
// can tell them apart from the game's own interface. It has no behaviour.
#include "platform/engine/Component.h"

namespace engine {

class CommonOnScreenControl : public Component {};

}  // namespace engine
