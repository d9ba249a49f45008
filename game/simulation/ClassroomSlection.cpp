#include "game/simulation/ClassroomSlection.h"

void ClassroomSlection::Pointer() {
    // Extended with the rest of its behaviour by its own component work.
}
