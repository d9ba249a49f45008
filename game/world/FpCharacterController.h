#pragma once
// FpCharacterController is the first-person controller the player walks the teacher with. The teacher takes
// its transform as the body it measures waypoint distances from; the classroom entrance sets its speed.
#include "platform/engine/Component.h"

class FpCharacterController : public engine::Component {
public:
    float MaxStableMoveSpeed = 10.0f;
    // Extended with the rest of its behaviour by its own component work.
};
