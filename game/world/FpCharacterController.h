#pragma once
// FpCharacterController is the first-person controller the player walks the teacher with. It is the
// controller of the kinematic capsule motor on the same object: PlayerInt hands it the step's input, and the
// motor calls it back every physics step for the rotation (towards the camera or the movement) and the
// velocity (ground movement with sharpness, air control, gravity, jumps with grace times). It also crouches
// by shrinking the capsule, stands up again only where there is room, and plays footsteps as it walks.
//
// The teacher takes its transform as the body it measures waypoint distances from; the classroom entrance
// sets MaxStableMoveSpeed. Without a motor on its object the component stays inert.
#include <limits>
#include <vector>

#include "game/world/PlayerCharacterInputs.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/BaseCharacterController.h"
#include "platform/character/KinematicCharacterMotor.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

enum class CharacterState { Default = 0 };

enum class OrientationMethod { TowardsCamera = 0, TowardsMovement = 1 };

class FpCharacterController : public engine::BaseCharacterController {
public:
    // Capsule shapes: radius, height, y-offset.
    static constexpr float kCapsuleRadius = 0.5f;
    static constexpr float kStandingHeight = 2.0f;
    static constexpr float kStandingYOffset = 1.0f;
    static constexpr float kCrouchedHeight = 1.0f;
    static constexpr float kCrouchedYOffset = 0.5f;
    static constexpr float kJumpUngroundSeconds = 0.1f;

    engine::Ref<engine::KinematicCharacterMotor> Motor;  // the motor on this object, found on Awake if not set

    float MaxStableMoveSpeed = 10.0f;
    float StableMovementSharpness = 15.0f;
    float OrientationSharpness = 10.0f;
    ::OrientationMethod OrientationMethod = ::OrientationMethod::TowardsCamera;

    float MaxAirMoveSpeed = 100.0f;
    float AirAccelerationSpeed = 15.0f;
    float Drag = 0.1f;

    bool AllowJumpingWhenSliding = false;
    float JumpUpSpeed = 10.0f;
    float JumpScalableForwardSpeed = 10.0f;
    float JumpPreGroundingGraceTime = 0.0f;
    float JumpPostGroundingGraceTime = 0.0f;

    bool OrientTowardsGravity = false;
    engine::Vector3 Gravity{0, -30, 0};
    std::vector<engine::Ref<engine::Collider>> IgnoredColliders;
    engine::Ref<engine::Transform> MeshRoot;
    engine::Ref<engine::Transform> CameraFollowPoint;

    CharacterState CurrentCharacterState = CharacterState::Default;

    // Footsteps and head bob.
    bool m_IsWalking = true;
    float m_RunstepLenghten = 0.7f;
    float m_StepInterval = 5.0f;
    float m_StepCycle = 0.0f;
    float m_NextStep = 0.0f;
    std::vector<engine::AudioClipPtr> m_FootstepSounds;
    engine::Ref<engine::AudioSource> m_AudioSource;
    bool Grounded = false;

    void SetInputs(const PlayerCharacterInputs& inputs);
    // Added to the velocity once, in the next motor update.
    void AddVelocity(const engine::Vector3& velocity) { _internalVelocityAdd += velocity; }
    void PlayFootStepAudio();

    // The motor's callbacks.
    void UpdateRotation(engine::Quaternion& currentRotation, float deltaTime) override;
    void UpdateVelocity(engine::Vector3& currentVelocity, float deltaTime) override;
    void AfterCharacterUpdate(float deltaTime) override;
    bool IsColliderValidForCollisions(const engine::Collider& collider) override;

    void Awake() override;

    // Read-outs of the state the callbacks keep.
    const engine::Vector3& moveInputVector() const { return _moveInputVector; }
    bool jumpConsumed() const { return _jumpConsumed; }
    bool shouldBeCrouching() const { return _shouldBeCrouching; }
    bool isCrouching() const { return _isCrouching; }

private:
    engine::Vector3 CharacterUp() const;
    bool AbleToJump() const;
    void ProgressStepCycle(float speed, float deltaTime);

    engine::Vector3 _moveInputVector{0};
    engine::Vector3 _lookInputVector{0};
    bool _jumpRequested = false;
    bool _jumpConsumed = false;
    bool _jumpedThisFrame = false;
    float _timeSinceJumpRequested = std::numeric_limits<float>::infinity();
    float _timeSinceLastAbleToJump = 0.0f;
    engine::Vector3 _internalVelocityAdd{0};
    bool _shouldBeCrouching = false;
    bool _isCrouching = false;
};
