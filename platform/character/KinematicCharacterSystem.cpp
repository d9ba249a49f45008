/*
 * Keeps the motors that are switched on, which join and leave through their OnEnable and
 * OnDisable, and simulates them in the order they registered.
 */
#include "platform/character/KinematicCharacterSystem.h"

#include <algorithm>

#include "platform/character/KinematicCharacterMotor.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

KinematicCharacterSystem& KinematicCharacterSystem::Get() {
    return *Engine::Current().GetOrAddService<KinematicCharacterSystem>();
}

KinematicCharacterSystem* KinematicCharacterSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetService<KinematicCharacterSystem>() : nullptr;
}

void KinematicCharacterSystem::Register(KinematicCharacterMotor* motor) {
    // A motor listed twice would be simulated twice in a step, so a repeated call changes nothing.
    for (auto& m : motors_)
        if (m.get() == motor) return;
    motors_.emplace_back(motor);
}

void KinematicCharacterSystem::Unregister(KinematicCharacterMotor* motor) {
    // Also sweeps out references that have become null.
    motors_.erase(std::remove_if(motors_.begin(), motors_.end(),
                                 [motor](const Ref<KinematicCharacterMotor>& m) { return !m || m.get() == motor; }),
                  motors_.end());
}

void KinematicCharacterSystem::OnPhysicsStep(float stepSeconds) {
    // A motor's controller may disable or destroy motors while we go: walk a copy of the list.
    walking_.assign(motors_.begin(), motors_.end());
    for (auto& ref : walking_) {
        KinematicCharacterMotor* motor = ref.get();
        // Checked at each motor's turn, not when copying, because a motor simulated earlier in
        // this loop may have disabled or destroyed it.
        if (!motor || !motor->ReceivesCallbacks() || !motor->enabled()) continue;
        PhysicsWorld::Get().SyncTransforms();
        motor->Simulate(stepSeconds);
    }
    walking_.clear();
}

}  // namespace engine
