#include "game/world/FpCharacterController.h"

// Extended with the rest of its behaviour by its own component work.
