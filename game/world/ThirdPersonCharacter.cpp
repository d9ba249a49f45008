#include "game/world/ThirdPersonCharacter.h"

#include <cmath>
#include <utility>

#include "kit/gdk/SaveData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Physics.h"

using OrvikInteractive::RozoVuvOze::SaveData;

namespace {
constexpr float kHalf = 0.5f;
constexpr float kGroundProbeLift = 0.1f;  // the ground ray starts this far above the feet
// A body resting exactly on the floor puts the floor at the very end of the ray, where a cast may or may not
// report it; a little more reach makes standing still count as standing.
constexpr float kGroundProbeSkin = 0.02f;
constexpr float kAirborneProbeDistance = 0.01f;  // while rising, the ground is looked for only right below
// Set every frame by every walking character: looked up by id.
const int kForwardId = engine::Animator::StringToHash("Forward");
const int kTurnId = engine::Animator::StringToHash("Turn");
const int kCrouchId = engine::Animator::StringToHash("Crouch");
const int kOnGroundId = engine::Animator::StringToHash("OnGround");
const int kJumpId = engine::Animator::StringToHash("Jump");
const int kJumpLegId = engine::Animator::StringToHash("JumpLeg");
}  // namespace

void ThirdPersonCharacter::Awake() {
    LookUpParts();
    // The walk clip's events name the footstep handler; any animator the character carries gets it.
    if (m_Animator) m_Animator->AddEventHandler(kFootstepEvent, this, &ThirdPersonCharacter::PlayFootStepAudio);
}

void ThirdPersonCharacter::LookUpParts() {
    if (partsLookedUp_) return;
    partsLookedUp_ = true;
    if (!m_Animator) m_Animator = GetComponent<engine::Animator>();
    if (!m_Rigidbody) m_Rigidbody = GetComponent<engine::Rigidbody>();
    if (!m_Capsule) m_Capsule = GetComponent<engine::CapsuleCollider>();
}

void ThirdPersonCharacter::Start() {
    LookUpParts();
    RecordInitialCapsule();
    if (engine::Rigidbody* body = m_Rigidbody.get()) {
        body->constraints = body->constraints | engine::RigidbodyConstraints::FreezeRotation;
        // An agent that places the transform every frame and a dynamic body would pull the character two
        // ways; the body only has to be where the agent put it.
        if (drivenByNavigation()) {
            body->isKinematic = true;
            body->useGravity = false;
        }
    }
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

bool ThirdPersonCharacter::drivenByNavigation() const {
    const uint64_t version = engine::Engine::Current().hierarchyVersion();
    if (version != agentHierarchyVersion_) {
        agent_ = GetComponent<engine::NavMeshAgent>();
        agentHierarchyVersion_ = version;
    }
    const engine::NavMeshAgent* agent = agent_.get();
    return agent && agent->enabled() && agent->updatePosition;
}

void ThirdPersonCharacter::RecordInitialCapsule() {
    if (hasInitialCapsule_) return;
    if (!m_Capsule) m_Capsule = GetComponent<engine::CapsuleCollider>();
    if (!m_Capsule) return;
    m_CapsuleHeight = m_Capsule->height;
    m_CapsuleCenter = m_Capsule->center;
    hasInitialCapsule_ = true;
}

void ThirdPersonCharacter::UpdateCapsuleHeightForSitting(bool sit) {
    RecordInitialCapsule();
    if (!m_Capsule) return;
    if (sit) {
        if (m_Sitting) return;
        m_Capsule->height = m_Capsule->height / 1.01f;
        engine::Vector3 center = m_Capsule->center.value() / 2.0f;
        center.z = -0.24f;
        m_Capsule->center = center;
        m_Sitting = true;
    } else {
        m_Capsule->height = m_CapsuleHeight;
        m_Capsule->center = m_CapsuleCenter;
        m_Sitting = false;
    }
}

void ThirdPersonCharacter::Move(engine::Vector3 move, bool crouch, bool jump) {
    LookUpParts();
    // Crouching is switched off: the flag is cleared on every call and the capsule never shrinks for it.
    m_Crouching = false;

    if (engine::Vec::Magnitude(move) > 1.0f) move = engine::Vec::Normalized(move);
    move = transform()->InverseTransformDirection(move);
    CheckGroundStatus();
    move = engine::Vec::ProjectOnPlane(move, m_GroundNormal);
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;

    ApplyExtraTurnRotation();
    if (m_IsGrounded) {
        HandleGroundedMovement(crouch, jump);
    } else {
        HandleAirborneMovement();
    }
    UpdateAnimator(move);
}

void ThirdPersonCharacter::CheckGroundStatus() {
    if (drivenByNavigation()) {
        // The agent keeps the feet on the mesh surface.
        m_IsGrounded = true;
        m_GroundNormal = engine::Vec::up;
        return;
    }
    engine::RaycastHit hit;
    const engine::Vector3 origin = transform()->position() + engine::Vec::up * kGroundProbeLift;
    // The ray starts inside the character's own capsule, which a ray never hits from inside: it is left out.
    const bool found = engine::Physics::Raycast(
        origin, engine::Vec::down, hit, m_GroundCheckDistance + kGroundProbeSkin, engine::Physics::DefaultRaycastLayers,
        engine::QueryTriggerInteraction::Ignore, m_Rigidbody.get());
    if (found) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = engine::Vec::up;
    }
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
    // Faster turning while walking than while standing; the turn amount is the angle to the wanted heading.
    const float turnSpeed = engine::Mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    transform()->Rotate(engine::Vector3(0, m_TurnAmount * turnSpeed * engine::Time::deltaTime(), 0));
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
    if (!jump || crouch) return;
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!body || body->isKinematic) return;
    const bool inGroundedState = !m_Animator || !m_Animator->isInitialized() ||
                                 m_Animator->GetCurrentAnimatorStateInfo(0).IsName(kGroundedState);
    if (!inGroundedState) return;
    const engine::Vector3 v = body->velocity();
    body->SetVelocity(engine::Vector3(v.x, m_JumpPower, v.z));
    m_IsGrounded = false;
    m_GroundCheckDistance = 0.1f;
}

void ThirdPersonCharacter::HandleAirborneMovement() {
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!body || body->isKinematic) return;
    const engine::Vector3 gravity = engine::Physics::gravity();
    body->AddForce(gravity * m_GravityMultiplier - gravity, engine::ForceMode::Acceleration);
    m_GroundCheckDistance = body->velocity().y < 0.0f ? m_OrigGroundCheckDistance : kAirborneProbeDistance;
}

void ThirdPersonCharacter::UpdateAnimator(const engine::Vector3& move) {
    engine::Animator* animator = m_Animator.get();
    if (!animator || !animator->isInitialized()) return;
    const float dt = engine::Time::deltaTime();
    animator->SetFloat(kForwardId, m_ForwardAmount, 0.1f, dt);
    animator->SetFloat(kTurnId, m_TurnAmount, 0.1f, dt);
    animator->SetBool(kCrouchId, m_Crouching);
    animator->SetBool(kOnGroundId, m_IsGrounded);
    if (!m_IsGrounded && m_Rigidbody) animator->SetFloat(kJumpId, m_Rigidbody->velocity().y);

    // Which leg leads a jump out of the walk: the one in front at this point of the cycle.
    const float cycle = animator->currentNormalizedTime(0) + m_RunCycleLegOffset;
    const float runCycle = cycle - std::floor(cycle);
    const float jumpLeg = (runCycle < kHalf ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) animator->SetFloat(kJumpLegId, jumpLeg);

    animator->speed = (m_IsGrounded && engine::Vec::Magnitude(move) > 0.0f) ? m_AnimSpeedMultiplier : 1.0f;
}

void ThirdPersonCharacter::FixedUpdate() {
    // The walk: what root motion would do each step, driven by the last forward amount.
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!body || body->isKinematic || !body->enabled() || drivenByNavigation() || !m_IsGrounded) return;
    const float amount = Seated() ? 0.0f : m_ForwardAmount;
    engine::Vector3 v = transform()->forward() * (amount * m_WalkSpeed * m_MoveSpeedMultiplier);
    v.y = body->velocity().y;
    body->SetVelocity(v);
}

bool ThirdPersonCharacter::Seated() const {
    // The sitting animation holds the character where it is; without an animator that knows about sitting
    // the seated capsule says the same.
    const engine::Animator* animator = m_Animator.get();
    if (animator && animator->isInitialized() && animator->HasParameter(kSitParameter))
        return animator->GetBool(kSitParameter);
    return m_Sitting;
}

void ThirdPersonCharacter::PlayFootStepAudio() {
    if (!m_IsGrounded) return;
    engine::AudioSource* source = m_AudioSource.get();
    if (!source || m_FootstepSounds.empty()) return;
    // With two clips or more the one just played is kept at index 0, out of the next draw. With a single
    // clip there is nothing to choose from: it plays every time.
    size_t n = 0;
    if (m_FootstepSounds.size() >= 2)
        n = static_cast<size_t>(engine::Random::Range(1, static_cast<int>(m_FootstepSounds.size())));
    source->clip = m_FootstepSounds[n];
    if (source->clip) source->PlayOneShot(source->clip);
    std::swap(m_FootstepSounds[n], m_FootstepSounds[0]);
    if (auto record = SaveData::Instance()) source->volume = record->SFXVolume;
}
