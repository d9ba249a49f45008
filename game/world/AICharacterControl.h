#pragma once
// AICharacterControl is the walking agent on the navigation mesh: it hands its goal to the navigation agent
// on the same object, feeds the agent's desired velocity to the character motor every physics step, stops
// inside the agent's stopping distance, reports arrival and then turns the character to its rest
// orientation. The teacher-selection stage walks its models with it, and the crowd's navigation-mesh
// variant drives it.
//
// The navigation agent places the transform itself (position updating on, rotation updating off): the
// motor turns and animates the character from the velocity. A student-owned agent walks only while its
// student is Jogging or Caught; in any other state it is stopped and the motor is fed zero velocity.
#include "game/world/AgentControl.h"

namespace engine {
class NavMeshAgent;
}

// `target`'s own position is the destination only once, on the first tick; backToOriginalRotation is not
// read here, since the rest turn happens on every arrival.
class AICharacterControl : public AgentControl {
public:
    engine::Ref<engine::NavMeshAgent> agent;

    void StopAgent();
    void StartMove();

    void Start() override;
    void FixedUpdate() override;
};
