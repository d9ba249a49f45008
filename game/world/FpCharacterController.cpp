/*
 * Translates player input into motion for a kinematic motor. SetInputs only records wishes: move
 * and look vectors, a jump request and the wanted crouch state. The motor then calls back during
 * its own step, where UpdateRotation and UpdateVelocity turn those wishes into rotation and
 * velocity, and AfterCharacterUpdate settles jump timers and standing up. That last call relies on
 * UpdateVelocity having run in the same step, since it reads the _jumpedThisFrame flag set there.
 */
#include "game/world/FpCharacterController.h"

#include <algorithm>

#include "kit/gdk/SaveData.h"
#include "platform/character/CharacterMath.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

using namespace engine;
using CharacterMath::SharpnessFactor;

void FpCharacterController::Awake() {
    if (!Motor) Motor = GetComponent<KinematicCharacterMotor>();
    // Registers this object for the motor's callbacks; without it the motor would not ask for a
    // rotation or velocity here.
    if (Motor) Motor->CharacterController = this;
}

Vector3 FpCharacterController::CharacterUp() const {
    return Motor ? Motor->CharacterUp() : transform()->up();
}

void FpCharacterController::SetInputs(const PlayerCharacterInputs& inputs) {
    // Clamping keeps diagonals from being faster: (1, 1) has length 1.41 and is cut to 1, while a
    // half-tilted stick keeps its 0.5.
    const Vector3 moveInput = Vec::ClampMagnitude(Vector3(inputs.MoveAxisRight, 0, inputs.MoveAxisForward), 1.0f);
    const Vector3 up = CharacterUp();

    // The camera's heading in the character's plane. Looking straight down or up leaves no forward in that
    // plane; the camera's up (looking down) or down (looking up) then points the way its forward would have.
    const Vector3 cameraForward = inputs.CameraRotation * Vec::forward;
    Vector3 cameraPlanarDirection = Vec::Normalized(Vec::ProjectOnPlane(cameraForward, up));
    // The exact comparison relies on Vec::Normalized returning zero for a vector too short to have
    // a direction.
    if (cameraPlanarDirection == Vector3(0)) {
        const Vector3 cameraUp = inputs.CameraRotation * Vec::up;
        const Vector3 heading = glm::dot(cameraForward, up) <= 0.0f ? cameraUp : -cameraUp;
        cameraPlanarDirection = Vec::Normalized(Vec::ProjectOnPlane(heading, up));
    }
    const Quaternion cameraPlanarRotation = Quat::LookRotation(cameraPlanarDirection, up);

    switch (CurrentCharacterState) {
        case CharacterState::Default: {
            _moveInputVector = cameraPlanarRotation * moveInput;
            // When facing follows movement, no input gives a zero look vector, and UpdateRotation
            // then keeps the current facing.
            _lookInputVector = OrientationMethod == ::OrientationMethod::TowardsCamera
                                   ? cameraPlanarDirection
                                   : Vec::Normalized(_moveInputVector);
            if (inputs.JumpDown) {
                _timeSinceJumpRequested = 0.0f;
                // Only raised here, never lowered, so a press survives until a motor step uses it
                // or lets it expire.
                _jumpRequested = true;
            }
            if (inputs.CrouchDown) {
                _shouldBeCrouching = true;
                // Shrinking is done at once because it needs no room. Standing up is only noted,
                // as AfterCharacterUpdate must first check for space overhead.
                if (!_isCrouching) {
                    _isCrouching = true;
                    if (Motor) Motor->SetCapsuleDimensions(kCapsuleRadius, kCrouchedHeight, kCrouchedYOffset);
                    if (MeshRoot) MeshRoot->SetLocalScale(Vector3(1, 0.5f, 1));
                }
            } else if (inputs.CrouchUp) {
                _shouldBeCrouching = false;
            }
            break;
        }
    }
}

void FpCharacterController::UpdateRotation(Quaternion& currentRotation, float deltaTime) {
    if (!Motor) return;
    switch (CurrentCharacterState) {
        case CharacterState::Default: {
            if (_lookInputVector != Vector3(0) && OrientationSharpness > 0.0f) {
                const Vector3 smoothed = Vec::Normalized(CharacterMath::SlerpDirection(
                    Motor->CharacterForward(), _lookInputVector, SharpnessFactor(OrientationSharpness, deltaTime)));
                currentRotation = Quat::LookRotation(smoothed, Motor->CharacterUp());
            }
            if (OrientTowardsGravity)
                currentRotation = CharacterMath::FromToRotation(currentRotation * Vec::up, -Gravity) * currentRotation;
            break;
        }
    }
}

void FpCharacterController::ProgressStepCycle(float speed, float deltaTime) {
    if (speed > 0.0f) {
        const float lengthen = m_IsWalking ? 1.0f : m_RunstepLenghten;
        // At speed 4 a walk advances the cycle by 8 per second. With m_RunstepLenghten at 0.7 a
        // run at that speed advances it by 6.8, so steps come less often for the same speed.
        m_StepCycle += deltaTime * (speed + lengthen * speed);
    }
    if (!(m_StepCycle > m_NextStep)) return;
    // Counted from the present cycle value, so one long frame gives a single footstep instead of a
    // burst.
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

bool FpCharacterController::AbleToJump() const {
    // Reads the motor unchecked; both callers return early when there is none.
    const auto& ground = Motor->GroundingStatus;
    return AllowJumpingWhenSliding ? ground.FoundAnyGround : ground.IsStableOnGround;
}

void FpCharacterController::UpdateVelocity(Vector3& currentVelocity, float deltaTime) {
    if (!Motor) return;
    const auto& ground = Motor->GroundingStatus;
    // Looser than stable ground: a slope too steep to stand on also counts as grounded for
    // footsteps and the camera bob.
    Grounded = ground.FoundAnyGround || ground.IsStableOnGround;
    ProgressStepCycle(glm::length(currentVelocity), deltaTime);

    switch (CurrentCharacterState) {
        case CharacterState::Default: {
            const Vector3 up = Motor->CharacterUp();
            if (ground.IsStableOnGround) {
                const float speed = glm::length(currentVelocity);
                const Vector3 groundNormal = ground.GroundNormal;
                // Turns the existing velocity along the surface but keeps its length, so a change
                // of slope costs no speed.
                currentVelocity = Motor->GetDirectionTangentToSurface(currentVelocity, groundNormal) * speed;

                // Two cross products lay the input along the slope. On flat ground an input of +z
                // gives -x here and +z again below. The normalising and rescaling restore the
                // length that a tilted normal would shorten.
                const Vector3 inputRight = glm::cross(_moveInputVector, up);
                const Vector3 reorientedInput =
                    Vec::Normalized(glm::cross(groundNormal, inputRight)) * glm::length(_moveInputVector);
                const Vector3 targetMovementVelocity = reorientedInput * MaxStableMoveSpeed;
                currentVelocity = Vec::Lerp(currentVelocity, targetMovementVelocity,
                                            SharpnessFactor(StableMovementSharpness, deltaTime));
            } else {
                if (glm::length(_moveInputVector) > 0.0f) {
                    Vector3 addedVelocity = _moveInputVector * AirAccelerationSpeed * deltaTime;
                    const Vector3 planar = Vec::ProjectOnPlane(currentVelocity, up);
                    if (glm::length(planar) < MaxAirMoveSpeed) {
                        const Vector3 limited = Vec::ClampMagnitude(planar + addedVelocity, MaxAirMoveSpeed);
                        // Only the part that fits under the limit is added. At planar speed 9 with
                        // a limit of 10, a push of 3 in the same direction becomes 1.
                        addedVelocity = limited - planar;
                    } else if (glm::dot(planar, addedVelocity) > 0.0f) {
                        // Already at the limit: input may turn the motion but not speed it up.
                        addedVelocity = Vec::ProjectOnPlane(addedVelocity, Vec::Normalized(planar));
                    }
                    currentVelocity += addedVelocity;
                }
                currentVelocity += Gravity * deltaTime;
                // Dividing by 1 + Drag * deltaTime, rather than subtracting, means a non-negative
                // drag cannot reverse the motion however long the step is.
                currentVelocity *= 1.0f / (1.0f + Drag * deltaTime);
            }

            _jumpedThisFrame = false;
            _timeSinceJumpRequested += deltaTime;
            // The time limit also allows a jump shortly after leaving an edge, while _jumpConsumed
            // stops that same window from granting a second one.
            if (_jumpRequested && !_jumpConsumed &&
                (AbleToJump() || _timeSinceLastAbleToJump <= JumpPostGroundingGraceTime)) {
                Vector3 jumpDirection = up;
                if (ground.FoundAnyGround && !ground.IsStableOnGround) jumpDirection = ground.GroundNormal;
                // Keeps the motor from snapping the character back to the ground it is just
                // leaving.
                Motor->ForceUnground(kJumpUngroundSeconds);
                // The old vertical speed is removed first, so jumps are equally strong. Falling at
                // 3 with a JumpUpSpeed of 10 leaves upright at 10, not 7.
                currentVelocity += jumpDirection * JumpUpSpeed - CharacterMath::Project(currentVelocity, up);
                currentVelocity += _moveInputVector * JumpScalableForwardSpeed;
                _jumpRequested = false;
                _jumpConsumed = true;
                _jumpedThisFrame = true;
            }

            // Comes after the jump so that the removal of vertical speed there does not swallow an
            // added push. Zeroing it makes each push count once.
            if (_internalVelocityAdd != Vector3(0)) {
                currentVelocity += _internalVelocityAdd;
                _internalVelocityAdd = Vector3(0);
            }
            break;
        }
    }
}

void FpCharacterController::AfterCharacterUpdate(float deltaTime) {
    if (!Motor) return;
    switch (CurrentCharacterState) {
        case CharacterState::Default: {
            // A press made slightly before landing stays valid for the grace time; after that it
            // is dropped, so it cannot trigger a late jump.
            if (_jumpRequested && _timeSinceJumpRequested > JumpPreGroundingGraceTime) _jumpRequested = false;
            if (AbleToJump()) {
                // On the step of the jump itself the ground status may still allow jumping, so the
                // flag is released only on a later step that finds ground.
                if (!_jumpedThisFrame) _jumpConsumed = false;
                _timeSinceLastAbleToJump = 0.0f;
            } else {
                _timeSinceLastAbleToJump += deltaTime;
            }

            if (_isCrouching && !_shouldBeCrouching) {
                // The standing size is set before the test because the overlap query uses the
                // motor's current capsule; if it finds anything, the size is put back.
                Motor->SetCapsuleDimensions(kCapsuleRadius, kStandingHeight, kStandingYOffset);
                Collider* probed[KinematicCharacterMotor::MaxHits];
                if (Motor->CharacterOverlap(Motor->TransientPosition(), Motor->TransientRotation(), probed,
                                            Motor->CollidableLayers(), QueryTriggerInteraction::Ignore) > 0) {
                    // No room to stand: stay crouched and try again next step.
                    Motor->SetCapsuleDimensions(kCapsuleRadius, kCrouchedHeight, kCrouchedYOffset);
                } else {
                    if (MeshRoot) MeshRoot->SetLocalScale(Vector3(1, 1, 1));
                    _isCrouching = false;
                }
            }
            break;
        }
    }
}

bool FpCharacterController::IsColliderValidForCollisions(const Collider& collider) {
    return std::none_of(IgnoredColliders.begin(), IgnoredColliders.end(),
                        [&](const Ref<Collider>& c) { return c.get() == &collider; });
}

void FpCharacterController::PlayFootStepAudio() {
    if (!Grounded) return;
    AudioSource* source = m_AudioSource.get();
    if (!source) return;
    const int count = static_cast<int>(m_FootstepSounds.size());
    if (count == 0) return;
    // With one clip there is nothing to alternate with: play it. With more, never the one just played
    // (kept at index 0).
    const int n = count == 1 ? 0 : Random::Range(1, count);
    const AudioClipPtr clip = m_FootstepSounds[static_cast<size_t>(n)];
    source->clip = clip;
    if (clip) source->PlayOneShot(clip);
    // Moves the clip just played to index 0, outside the next draw. From A, B, C, drawing index 2
    // plays C and leaves C, B, A, so B or A follows.
    std::swap(m_FootstepSounds[static_cast<size_t>(n)], m_FootstepSounds[0]);
    if (auto save = OrvikInteractive::RozoVuvOze::SaveData::Instance()) source->volume = save->SFXVolume;
}
