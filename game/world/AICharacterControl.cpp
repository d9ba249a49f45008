/*
 * Walks a character along a navigation mesh path: the agent plans the route and the character
 * motor carries out its desired velocity. Each physics step checks the owner's gait, refreshes the
 * destination if needed, then either moves on or reports arrival.
 */
#include "game/world/AICharacterControl.h"

#include "game/world/ThirdPersonCharacter.h"
#include "platform/engine/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"

void AICharacterControl::Start() {
    if (!agent) agent = GetComponentInChildren<engine::NavMeshAgent>();
    if (!character) character = GetComponent<ThirdPersonCharacter>();
    if (engine::NavMeshAgent* nav = agent.get()) {
        // The agent must not turn the body itself, because the motor and TurnToRest do the
        // turning.
        nav->updateRotation = false;
        nav->updatePosition = true;
    }
    RememberSpawn();
    if (!student) student = GetComponent<AgentOwner>();
    if (agent && target) agent->SetDestination(target->position());
}

void AICharacterControl::StopAgent() {
    if (agent) agent->Stop();
}

void AICharacterControl::StartMove() {
    if (agent) agent->Resume();
}

void AICharacterControl::FixedUpdate() {
    engine::NavMeshAgent* nav = agent.get();
    if (!HasParts(nav, "AICharacterControl", "a NavMeshAgent and a ThirdPersonCharacter")) return;
    ThirdPersonCharacter* motor = character.get();
    // LedOff may walk here as well as Walking. For other gaits the agent is stopped, and this
    // method does not resume it; that takes StartMove.
    if (student && student->gait() != AgentOwner::Gait::Walking && student->gait() != AgentOwner::Gait::LedOff) {
        StopAgent();
        motor->Move(engine::Vec::zero, false, false);
        return;
    }
    // Handing the agent the destination it already has keeps the path it is on (planning again from
    // wherever it stands would restart the path at every step and cut round its corners).
    if (target && (nav->destination() != targetPosition || !nav->hasPath())) nav->SetDestination(targetPosition);

    if (nav->remainingDistance() <= nav->stoppingDistance) {
        // A zero move is still sent on arrival, so the motor does not carry on with its last
        // velocity.
        motor->Move(engine::Vec::zero, false, false);
        Moving = false;
        hasreached = true;
        TurnToRest();
        return;
    }
    motor->Move(nav->desiredVelocity(), false, false);
    Moving = true;
    hasreached = false;
}
