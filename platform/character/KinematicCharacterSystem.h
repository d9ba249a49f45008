#pragma once
// Runs every enabled KinematicCharacterMotor once per physics step, after the FixedUpdate pass (where input
// components hand their inputs to the controllers). Before each motor it brings the physics world up to date
// with the moves made since, so a motor sees where the others and any moved scenery now are.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace engine {

class KinematicCharacterMotor;

class KinematicCharacterSystem final : public IEngineSystem {
public:
    // The running engine's system, made on first use.
    static KinematicCharacterSystem& Get();
    // The running engine's system, or null while none has been made (or no engine runs).
    static KinematicCharacterSystem* Find();

    void Register(KinematicCharacterMotor* motor);
    void Unregister(KinematicCharacterMotor* motor);
    int motorCount() const { return static_cast<int>(motors_.size()); }

    void OnPhysicsStep(float stepSeconds) override;

private:
    std::vector<Ref<KinematicCharacterMotor>> motors_;
    std::vector<Ref<KinematicCharacterMotor>> walking_;  // the step's copy, its capacity kept
};

}  // namespace engine
