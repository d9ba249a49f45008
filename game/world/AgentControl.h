#pragma once
// AgentControl is what the two walking agents share (AIAgentControl on its own steering, AICharacterControl
// on the navigation mesh): the goal they walk to, the spawn pose a goal may be given from, the arrival flag,
// the character motor they drive and the rest turn after arriving. How the goal is steered to is each
// agent's own.
#include "game/world/AgentOwner.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class ThirdPersonCharacter;

class AgentControl : public engine::Component {
public:
    static constexpr float kTurnSharpness = 5.0f;  // rest-turn factor per second

    engine::Ref<engine::Transform> lookAt;  // on arrival, face opposite to its forward
    engine::Ref<ThirdPersonCharacter> character;
    engine::Ref<engine::Transform> target;  // a switch: while set, targetPosition is the goal handed on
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
    bool HasReachedAtDistination() const { return hasreached; }

protected:
    // The spawn pose, which is also the first goal.
    void RememberSpawn();
    // One step of the turn towards the rest orientation.
    void TurnToRest();
    // Whether the motor and the steering part are there; a scene object set up without them is a fault
    // said once (`who` needs `needs`), not every tick.
    bool HasParts(bool steering, const char* who, const char* needs);

private:
    engine::Quaternion RestRotation() const;
    bool warnedMissing_ = false;
};
