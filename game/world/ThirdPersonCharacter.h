#pragma once
// ThirdPersonCharacter is the character motor of every walking character: students, strangers, the teacher
// models of the selection screen and the player of the travel stage. Walking agents and player controls hand
// it a world-space velocity through Move(); it turns the character towards that direction, keeps the
// animator's locomotion parameters up to date and walks the body forward by the forward amount (in place of
// the root motion of animated clips), on a Bullet capsule whose rotation is locked.
//
// When a navigation-mesh agent on the same object places the transform itself (updatePosition on), the
// motor leaves the position alone: it turns the character and animates from the velocity it is given, and
// makes the body kinematic so that physics does not fight the agent.
//
// Seated students use only UpdateCapsuleHeightForSitting, which gives the collision capsule its seated
// shape. While the character sits, the walk stands still, as the sitting animation would hold it.
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
class NavMeshAgent;
}

class ThirdPersonCharacter : public engine::Component {
public:
    static constexpr const char* kFootstepEvent = "PlayFootStepAudio";
    static constexpr const char* kGroundedState = "Grounded";
    static constexpr const char* kSitParameter = "Sit";

    float m_MovingTurnSpeed = 360.0f;      // degrees per second at full forward amount
    float m_StationaryTurnSpeed = 180.0f;  // degrees per second standing
    float m_JumpPower = 12.0f;
    float m_GravityMultiplier = 2.0f;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1.0f;
    float m_AnimSpeedMultiplier = 1.0f;
    float m_GroundCheckDistance = 0.1f;
    // Walking speed in metres per second at a forward amount of 1: what the walk clip's root motion would
    // cover.
    float m_WalkSpeed = 2.0f;

    bool m_Sitting = false;
    std::vector<engine::AudioClipPtr> m_FootstepSounds;
    engine::Ref<engine::AudioSource> m_AudioSource;

    // move: world-space velocity (longer than 1 is normalised). crouch only prevents a jump: crouching is
    // switched off.
    void Move(engine::Vector3 move, bool crouch, bool jump);
    // true: seated capsule (slightly lower, centre halved and moved back); false: the initial capsule.
    void UpdateCapsuleHeightForSitting(bool sit);
    // Raised by the walk animation's events. While grounded, plays a footstep other than the last one.
    void PlayFootStepAudio();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    bool isGrounded() const { return m_IsGrounded; }
    float forwardAmount() const { return m_ForwardAmount; }
    // A navigation agent on this object moves the transform; the motor only turns and animates.
    bool drivenByNavigation() const;
    // Sitting, by the animator's "Sit" where it has one, else by the seated capsule: no walking then.
    bool Seated() const;

private:
    // The standing capsule is recorded once, on the first tick or on the first sitting change, whichever
    // comes first, so that a student seated before its motor ticked still stands up to the right shape.
    void RecordInitialCapsule();
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void UpdateAnimator(const engine::Vector3& move);
    void LookUpParts();

    engine::Ref<engine::CapsuleCollider> m_Capsule;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::Animator> m_Animator;
    // The agent on this object as last looked up, good while the engine's hierarchy count stands: asked
    // several times a frame by every walking character.
    mutable engine::Ref<engine::NavMeshAgent> agent_;
    mutable uint64_t agentHierarchyVersion_ = ~uint64_t{0};
    bool hasInitialCapsule_ = false;
    bool partsLookedUp_ = false;
    float m_CapsuleHeight = 0.0f;
    engine::Vector3 m_CapsuleCenter{0};
    bool m_IsGrounded = true;
    float m_OrigGroundCheckDistance = 0.1f;
    float m_TurnAmount = 0.0f;
    float m_ForwardAmount = 0.0f;
    engine::Vector3 m_GroundNormal{0, 1, 0};
    bool m_Crouching = false;
};
