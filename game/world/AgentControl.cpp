/*
 * Holds the goal and arrival flag a derived agent walks by; RememberSpawn has to run before a
 * spawn-relative goal or a rest turn without lookAt, since both read the pose it stores.
 */
#include "game/world/AgentControl.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

void AgentControl::SetTarget(const engine::Vector3& position) {
    targetPosition = position;
    hasreached = false;
}

void AgentControl::SetTargetFromInitialPosition(const engine::Vector3& position, bool initialRotationFlag) {
    targetPosition = initialPosition + position;
    backToOriginalRotation = initialRotationFlag;
}

void AgentControl::RememberSpawn() {
    initialPosition = transform()->position();
    targetPosition = initialPosition;
    initialRotation = transform()->rotation();
}

engine::Quaternion AgentControl::RestRotation() const {
    if (lookAt) return engine::Quat::LookRotation(-lookAt->forward());
    return initialRotation;
}

void AgentControl::TurnToRest() {
    // Each call covers a share of the angle still left, so the turn slows as it nears rest: at
    // 0.02 s per tick the factor is 0.02 * 5 = 0.1, a tenth of the remainder.
    transform()->SetRotation(
        engine::Quat::Slerp(transform()->rotation(), RestRotation(), engine::Time::deltaTime() * kTurnSharpness));
}

bool AgentControl::HasParts(bool steering, const char* who, const char* needs) {
    if (steering && character) return true;
    if (!warnedMissing_) {
        warnedMissing_ = true;
        engine::Log::Error(std::string(who) + ": " + gameObject()->name + " needs " + needs);
    }
    return false;
}
