#include "game/world/AICharacterControl.h"

#include "game/world/ThirdPersonCharacter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/navigation/NavMeshAgent.h"

void AICharacterControl::Start() {
    if (!agent) agent = GetComponentInChildren<engine::NavMeshAgent>();
    if (!character) character = GetComponent<ThirdPersonCharacter>();
    if (engine::NavMeshAgent* nav = agent.get()) {
        nav->updateRotation = false;
        nav->updatePosition = true;
    }
    initialPosition = transform()->position();
    targetPosition = initialPosition;
    initialRotation = transform()->rotation();
    if (!student) student = GetComponent<AgentOwner>();
    if (agent && target) agent->SetDestination(target->position());
}

void AICharacterControl::SetTarget(const engine::Vector3& position) {
    targetPosition = position;
    hasreached = false;
}

void AICharacterControl::SetTargetFromInitialPosition(const engine::Vector3& position, bool initialRotationFlag) {
    targetPosition = initialPosition + position;
    backToOriginalRotation = initialRotationFlag;
}

void AICharacterControl::StopAgent() {
    if (agent) agent->Stop();
}

void AICharacterControl::StartMove() {
    if (agent) agent->Resume();
}

engine::Quaternion AICharacterControl::RestRotation() const {
    if (lookAt) return engine::Quat::LookRotation(-lookAt->forward());
    return initialRotation;
}

void AICharacterControl::FixedUpdate() {
    engine::NavMeshAgent* nav = agent.get();
    ThirdPersonCharacter* motor = character.get();
    if (!nav || !motor) {
        // A set-up fault of the scene object; say so once instead of every step.
        if (!warnedMissing_) {
            warnedMissing_ = true;
            engine::Log::Error("AICharacterControl: " + gameObject()->name +
                               " needs a NavMeshAgent and a ThirdPersonCharacter");
        }
        return;
    }
    if (student && student->gait() != AgentOwner::Gait::Walking && student->gait() != AgentOwner::Gait::LedOff) {
        StopAgent();
        motor->Move(engine::Vec::zero, false, false);
        return;
    }
    // Handing the agent the destination it already has keeps the path it is on (planning again from
    // wherever it stands would restart the path at every step and cut round its corners).
    if (target && (nav->destination() != targetPosition || !nav->hasPath())) nav->SetDestination(targetPosition);

    if (nav->remainingDistance() <= nav->stoppingDistance) {
        motor->Move(engine::Vec::zero, false, false);
        Moving = false;
        hasreached = true;
        transform()->SetRotation(
            engine::Quat::Slerp(transform()->rotation(), RestRotation(), engine::Time::deltaTime() * kTurnSharpness));
        return;
    }
    motor->Move(nav->desiredVelocity(), false, false);
    Moving = true;
    hasreached = false;
}
