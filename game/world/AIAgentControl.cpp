/*
 * Feeds the steering's last computed velocity to the character motor each frame and derives Moving
 * and hasreached from the remaining distance. The goal is copied into the steering before arrival
 * is judged.
 */
#include "game/world/AIAgentControl.h"

#include "game/world/AICharacter.h"
#include "game/world/ThirdPersonCharacter.h"
#include "platform/engine/GameObject.h"

void AIAgentControl::Start() {
    if (!agent) agent = GetComponentInChildren<AICharacter>();
    if (!character) character = GetComponent<ThirdPersonCharacter>();
    if (!student) student = GetComponent<AgentOwner>();
    RememberSpawn();
}

void AIAgentControl::StopAgent() {
    if (agent) agent->isStopped = true;
}

void AIAgentControl::StartMove() {
    if (agent) agent->isStopped = false;
}

void AIAgentControl::Update() {
    if (student && student->gait() != AgentOwner::Gait::Walking) return;
    AICharacter* steering = agent.get();
    if (!HasParts(steering, "AIAgentControl", "an AICharacter and a ThirdPersonCharacter")) return;
    ThirdPersonCharacter* motor = character.get();
    // target serves here as a switch, while the goal itself comes from targetPosition.
    if (target && steering->targetPosition != targetPosition) {
        steering->targetPosition = targetPosition;
        // The steering measured the old goal; deciding on that would report the old arrival for the new one.
        if (!steering->isStopped) steering->CalculateRemainingDistance();
    }

    // Equality counts as arrival: with a stopping distance of 0.5, a remaining 0.6 walks on and
    // 0.5 stops. The arrival branch runs every frame, so TurnToRest is called repeatedly.
    if (steering->stoppingDistance < steering->remainingDistance) {
        motor->Move(steering->desiredVelocity, false, false);
        Moving = true;
        hasreached = false;
        return;
    }
    motor->Move(engine::Vec::zero, false, false);
    Moving = false;
    hasreached = true;
    if (backToOriginalRotation) TurnToRest();
}
