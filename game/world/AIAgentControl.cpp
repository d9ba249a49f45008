#include "game/world/AIAgentControl.h"

#include "game/world/AICharacter.h"
#include "game/world/ThirdPersonCharacter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

void AIAgentControl::Start() {
    if (!agent) agent = GetComponentInChildren<AICharacter>();
    if (!character) character = GetComponent<ThirdPersonCharacter>();
    if (!student) student = GetComponent<AgentOwner>();
    initialPosition = transform()->position();
    targetPosition = initialPosition;
    initialRotation = transform()->rotation();
}

void AIAgentControl::SetTarget(const engine::Vector3& position) {
    targetPosition = position;
    hasreached = false;
}

void AIAgentControl::SetTargetFromInitialPosition(const engine::Vector3& position, bool initialRotationFlag) {
    targetPosition = initialPosition + position;
    backToOriginalRotation = initialRotationFlag;
}

void AIAgentControl::StopAgent() {
    if (agent) agent->isStopped = true;
}

void AIAgentControl::StartMove() {
    if (agent) agent->isStopped = false;
}

engine::Quaternion AIAgentControl::RestRotation() const {
    if (lookAt) return engine::Quat::LookRotation(-lookAt->forward());
    return initialRotation;
}

void AIAgentControl::Update() {
    if (student && student->gait() != AgentOwner::Gait::Walking) return;
    AICharacter* steering = agent.get();
    ThirdPersonCharacter* motor = character.get();
    if (!steering || !motor) {
        // A set-up fault of the scene object; say so once instead of every frame.
        if (!warnedMissing_) {
            warnedMissing_ = true;
            engine::Log::Error("AIAgentControl: " + gameObject()->name +
                               " needs an AICharacter and a ThirdPersonCharacter");
        }
        return;
    }
    if (target && steering->targetPosition != targetPosition) {
        steering->targetPosition = targetPosition;
        // The steering measured the old goal; deciding on that would report the old arrival for the new one.
        if (!steering->isStopped) steering->CalculateRemainingDistance();
    }

    if (steering->stoppingDistance < steering->remainingDistance) {
        motor->Move(steering->desiredVelocity, false, false);
        Moving = true;
        hasreached = false;
        return;
    }
    motor->Move(engine::Vec::zero, false, false);
    Moving = false;
    hasreached = true;
    if (backToOriginalRotation)
        transform()->SetRotation(
            engine::Quat::Slerp(transform()->rotation(), RestRotation(), engine::Time::deltaTime() * kTurnSharpness));
}
