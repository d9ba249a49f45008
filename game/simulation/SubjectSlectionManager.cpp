#include "game/simulation/SubjectSlectionManager.h"
