/*
 * Moves a character from point to point by polling one of two agents each frame. The student's
 * gait is tested first, because it can end the frame before either movement path runs. After
 * arrival, nextMove gathers frame time until it passes thinkTime; then a point is chosen and given
 * to SetTarget, which clears the arrival flag, so the timer rests until the next arrival.
 */
#include "game/world/AIThirdPersonCharacterControll.h"

#include <cstdlib>

#include "game/world/AIAgentControl.h"
#include "game/world/AICharacterControl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

void AIThirdPersonCharacterControll::Start() {
    if (!student) student = GetComponent<AgentOwner>();
    if (!thirdperson) thirdperson = GetComponent<AICharacterControl>();
    if (!thirdpersonAgent) thirdpersonAgent = GetComponent<AIAgentControl>();
}

bool AIThirdPersonCharacterControll::Decide() const {
    return engine::Random::Range(0, 2) == 1;
}

void AIThirdPersonCharacterControll::ChangeDirection() {
    oppositDirection = Decide();
}

engine::Transform* AIThirdPersonCharacterControll::RandomDestination() const {
    if (distinations.empty()) return nullptr;
    return distinations[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(distinations.size())))].get();
}

void AIThirdPersonCharacterControll::StartMove() {
    if (!thirdperson) {
        engine::Log::Error("AIThirdPersonCharacterControll: " + gameObject()->name + " has no navigation agent");
        return;
    }
    thirdperson->StartMove();
    if (engine::Transform* point = RandomDestination()) thirdperson->SetTarget(point->position());
    move = true;
}

// The index is stepped after the point is read, so a direction drawn here affects the point after
// this one. With 3 points, an index of 4 gives k = 1, while 3 and -3 both give 0, so the draw
// recurs at each multiple of the count.
engine::Transform* AIThirdPersonCharacterControll::NextAlongRoute() {
    if (distinations.empty()) return nullptr;
    const int count = static_cast<int>(distinations.size());
    const int k = std::abs(currentIndex) % count;
    if (k == 0 && canMakeDecision) oppositDirection = Decide();
    engine::Transform* point = distinations[static_cast<size_t>(k)].get();
    currentIndex += oppositDirection ? -1 : 1;
    return point;
}

void AIThirdPersonCharacterControll::Update() {
    if (student) {
        const AgentOwner::Gait gait = student->gait();
        if (gait == AgentOwner::Gait::Talking) return;
        if (gait == AgentOwner::Gait::Held) {
            if (useCustomNavMesh) {
                if (thirdpersonAgent) thirdpersonAgent->StopAgent();
            } else if (thirdperson) {
                thirdperson->StopAgent();
            }
            return;
        }
    }
    if (useCustomNavMesh) {
        MoveWithSensors();
    } else {
        MoveOnNavMesh();
    }
}

void AIThirdPersonCharacterControll::MoveWithSensors() {
    AIAgentControl* agent = thirdpersonAgent.get();
    if (!agent) return;
    agent->StartMove();
    if (!agent->hasreached) return;
    nextMove += engine::Time::deltaTime();
    if (nextMove <= thinkTime) return;
    engine::Transform* point = randomSelection ? RandomDestination() : NextAlongRoute();
    if (point) agent->SetTarget(point->position());
    nextMove = 0.0f;
}

void AIThirdPersonCharacterControll::MoveOnNavMesh() {
    AICharacterControl* agent = thirdperson.get();
    if (!agent) return;
    if (!agent->hasreached) return;
    // Tested before the pause, so leaving costs no thinking time. With 3 points walked forwards
    // from index 0, the index is 3 once the last is handed out and 4 after wrapping to the first;
    // arriving there switches the object off.
    if (student && student->gait() == AgentOwner::Gait::LedOff &&
        currentIndex > static_cast<int>(distinations.size())) {
        gameObject()->SetActive(false);
        return;
    }
    nextMove += engine::Time::deltaTime();
    if (nextMove <= thinkTime) return;
    // A led-off student keeps to the route even with randomSelection set, since only
    // NextAlongRoute advances the index that the exit test above reads.
    const bool random = randomSelection && student && student->gait() == AgentOwner::Gait::Walking;
    engine::Transform* point = random ? RandomDestination() : NextAlongRoute();
    if (point) agent->SetTarget(point->position());
    nextMove = 0.0f;
}
