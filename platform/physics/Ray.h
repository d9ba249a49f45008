#pragma once
// Ray is shared by physics and rendering and lives in the engine layer.
#include "platform/engine/Ray.h"
