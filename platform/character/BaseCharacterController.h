#pragma once
// The controller side of the kinematic character motor. A controller component on the character decides
// how it turns and how fast it moves; the motor owns the capsule, the ground probing and the collision
// solving, and calls the controller back once per physics step in this order:
//   BeforeCharacterUpdate → (overlap recovery, ground probing) → PostGroundingUpdate → UpdateRotation →
//   UpdateVelocity → (collide-and-slide movement) → AfterCharacterUpdate.
// The motor finds its controller through KinematicCharacterMotor::CharacterController.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Collider;

class BaseCharacterController : public Component {
public:
    virtual void BeforeCharacterUpdate(float deltaTime) {}
    virtual void PostGroundingUpdate(float deltaTime) {}
    // Writes the character's rotation for this step into `currentRotation`.
    virtual void UpdateRotation(Quaternion& currentRotation, float deltaTime) = 0;
    // Writes the velocity the motor moves the character with this step into `currentVelocity`.
    virtual void UpdateVelocity(Vector3& currentVelocity, float deltaTime) = 0;
    virtual void AfterCharacterUpdate(float deltaTime) {}
    // False makes the motor pass through `collider` (and not stand on it).
    virtual bool IsColliderValidForCollisions(const Collider& collider) { return true; }

protected:
    BaseCharacterController() = default;
};

}  // namespace engine
