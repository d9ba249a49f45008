#pragma once
// PEDestoryTimed marks particle-effect props of the scene. It has no behaviour of its own.
#include "platform/engine/Component.h"

class PEDestoryTimed : public engine::Component {};
