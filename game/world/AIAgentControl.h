#pragma once
// AIAgentControl is the sensor-steered walking agent: it walks its character straight towards a target
// point through the character motor, using the velocity its steering component (AICharacter) computed,
// stops inside the stopping distance and reports arrival. On arrival, when asked to, it turns the character
// back to its rest orientation. The crowd selects it with its useCustomNavMesh switch.
//
// An agent with an owner (a student) only walks while its owner's gait is Walking; otherwise it leaves the motor
// alone.
#include "game/world/AgentOwner.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class AICharacter;
class ThirdPersonCharacter;

class AIAgentControl : public engine::Component {
public:
    static constexpr float kTurnSharpness = 5.0f;  // rest-turn factor per second

    engine::Ref<engine::Transform> lookAt;  // on arrival, face opposite to its forward
    engine::Ref<AICharacter> agent;
    engine::Ref<ThirdPersonCharacter> character;
    engine::Ref<engine::Transform> target;  // a switch: while set, targetPosition is handed to the steering
    engine::Vector3 targetPosition{0};
    engine::Vector3 initialPosition{0};
    engine::Quaternion initialRotation{1, 0, 0, 0};
    bool backToOriginalRotation = false;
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
    void Update() override;

private:
    engine::Quaternion RestRotation() const;
    bool warnedMissing_ = false;
};
