#include "game/world/PEDestoryTimed.h"
