#include "game/world/Door.h"

// Extended with the rest of its behaviour by its own component work.
