#pragma once
// A kinematic capsule character motor. The character is moved by sweeping its capsule through the physics
// world, never by the physics solver: each physics step the motor recovers from overlaps, probes the ground
// below (stable ground is ground whose slope is within MaxStableSlopeAngle), asks its controller for a
// rotation and a velocity, and moves by collide-and-slide, climbing steps up to MaxStepHeight and snapping
// down to ground it was standing on. It runs from KinematicCharacterSystem after the FixedUpdate pass, so
// the inputs that components hand to the controller in FixedUpdate are used in the same step.
//
// The object carries the motor, its CapsuleCollider and a kinematic Rigidbody (added if missing): the body
// makes static trigger volumes report the character entering and leaving them. The motor owns the capsule's
// shape: CapsuleRadius / CapsuleHeight / CapsuleYOffset are written to the collider on Awake and by
// SetCapsuleDimensions. The capsule stands on the object's origin when the y-offset is half the height.
#include <span>

#include "platform/character/BaseCharacterController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

enum class StepHandlingMethod { None = 0, Standard = 1 };

// What the ground probe found this step.
struct CharacterGroundingReport {
    bool FoundAnyGround = false;
    bool IsStableOnGround = false;
    bool SnappingPrevented = false;  // set while the character is forced off the ground
    Vector3 GroundNormal{0, 1, 0};
    Ref<Collider> GroundCollider;
    Vector3 GroundPoint{0};
};

class KinematicCharacterMotor final : public Component {
public:
    static constexpr float CollisionOffset = 0.01f;  // the gap kept between the capsule and what it touches
    static constexpr float MinimumGroundProbingDistance = 0.005f;
    static constexpr float GroundProbingBackstepDistance = 0.1f;
    static constexpr float MinVelocityMagnitude = 0.01f;
    static constexpr int MaxHits = 16;

    Ref<CapsuleCollider> Capsule;  // found on the object on Awake when not set
    float CapsuleRadius = 0.5f;
    float CapsuleHeight = 2.0f;
    float CapsuleYOffset = 1.0f;

    float GroundDetectionExtraDistance = 0.0f;
    float MaxStableSlopeAngle = 60.0f;  // degrees
    int StableGroundLayers = Physics::AllLayers;
    StepHandlingMethod StepHandling = StepHandlingMethod::Standard;
    float MaxStepHeight = 0.5f;
    int MaxMovementIterations = 5;
    int MaxDecollisionIterations = 3;

    Ref<BaseCharacterController> CharacterController;

    CharacterGroundingReport GroundingStatus;
    CharacterGroundingReport LastGroundingStatus;
    // The velocity the controller set and the movement kept (what collisions left of it).
    Vector3 BaseVelocity{0};
    bool LastMovementIterationFoundAnyGround = false;

    Vector3 Velocity() const { return BaseVelocity; }
    Vector3 TransientPosition() const { return transientPosition_; }
    Quaternion TransientRotation() const { return transientRotation_; }
    Vector3 CharacterUp() const { return transientRotation_ * Vec::up; }
    Vector3 CharacterForward() const { return transientRotation_ * Vec::forward; }
    // Layers the capsule collides with: those the physics layer matrix does not ignore against its own.
    int CollidableLayers() const;

    // Resizes the capsule (motor fields and collider) at once.
    void SetCapsuleDimensions(float radius, float height, float yOffset);
    // Keeps the motor from probing and snapping to the ground for `time` seconds (a jump).
    void ForceUnground(float time = 0.1f);
    bool MustUnground() const;
    // Colliders the capsule would overlap at this pose, the character's own and those its controller
    // rejects left out; writes up to results.size() of them and returns how many.
    int CharacterOverlap(const Vector3& position, const Quaternion& rotation, std::span<Collider*> results, int layers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // `direction` turned into the surface's plane, keeping its heading relative to the character's up.
    Vector3 GetDirectionTangentToSurface(const Vector3& direction, const Vector3& surfaceNormal) const;
    bool IsStableOnNormal(const Vector3& normal) const;
    // Teleports: no sweep, no collision.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);

    // One physics step (called by KinematicCharacterSystem).
    void Simulate(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct SweepResult {
        bool hit = false;
        RaycastHit info;
    };
    void CapsuleEnds(const Vector3& position, const Quaternion& rotation, Vector3& bottom, Vector3& top) const;
    bool IsOwnOrIgnored(const Collider* collider) const;
    bool StableLayer(const Collider* collider) const;
    // Nearest valid hit of the capsule swept from `position` along `direction` (unit) for `distance`.
    SweepResult Sweep(const Vector3& position, const Quaternion& rotation, const Vector3& direction,
                      float distance) const;
    void SolveOverlaps(Vector3& position, const Quaternion& rotation);
    void ProbeGround(Vector3& position, const Quaternion& rotation, float probingDistance,
                     CharacterGroundingReport& report);
    void InternalCharacterMove(Vector3& velocity, float deltaTime, Vector3& position, const Quaternion& rotation);
    bool TryStepUp(Vector3& position, const Quaternion& rotation, const Vector3& direction, float forwardDistance);
    // The velocity after meeting an obstruction; `planes` holds the normals met earlier in this move.
    void ProjectVelocity(Vector3& velocity, const Vector3& hitNormal, bool hitStable, bool groundedStable,
                         Vector3* planes, int& planeCount) const;

    Vector3 transientPosition_{0};
    Quaternion transientRotation_{1, 0, 0, 0};
    float mustUngroundTime_ = 0.0f;
    bool warnedNoCapsule_ = false;
};

}  // namespace engine
