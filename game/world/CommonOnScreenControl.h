#pragma once
// CommonOnScreenControl marks the objects of the on-screen controls (joystick, jump and crouch buttons,
// touch-drag look area) so that scenes can find and show or hide them together. It has no behaviour.
#include "platform/engine/Component.h"

class CommonOnScreenControl : public engine::Component {};
