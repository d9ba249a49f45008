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
#include "game/world/AgentOwner.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {
class NavMeshAgent;
}
class ThirdPersonCharacter;

class AICharacterControl : public engine::Component {
public:
    static constexpr float kTurnSharpness = 5.0f;  // rest-turn factor per second

    engine::Ref<engine::Transform> lookAt;  // on arrival, face opposite to its forward
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<ThirdPersonCharacter> character;
    // A switch: while set, targetPosition is the agent's destination every step. Its own position is the
    // destination only once, on the first tick.
    engine::Ref<engine::Transform> target;
    engine::Vector3 targetPosition{0};
    engine::Vector3 initialPosition{0};
    engine::Quaternion initialRotation{1, 0, 0, 0};
    bool backToOriginalRotation = false;  // not read here: the rest turn happens on every arrival
    bool Moving = false;
    bool hasreached = false;
    engine::Ref<AgentOwner> student;

    void SetTarget(engine::Transform* newTarget) { target = newTarget; }
    // Walk to `position`; the arrival flag is cleared at once.
    void SetTarget(const engine::Vector3& position);
    // Walk back to the spawn point plus `position`; the arrival flag is left as it is.
    void SetTargetFromInitialPosition(const engine::Vector3& position, bool initialRotation);
    void StopAgent();
    void StartMove();
    bool HasReachedAtDistination() const { return hasreached; }
    void SetHasReachedAtDistination(bool reached) { hasreached = reached; }

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Quaternion RestRotation() const;
    bool warnedMissing_ = false;
};
