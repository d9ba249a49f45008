/*
 * Moves a capsule character through the physics world, one Simulate call per step. Simulate reads
 * the pose from the transform, pushes it out of overlaps, probes for ground, asks the controller
 * for rotation and velocity, sweeps the capsule along that velocity and writes the pose back. The
 * helpers work on a local position passed by reference, which Simulate copies to the transient
 * fields before the controller's callbacks read them. The probe has to come before the move,
 * because step climbing and wall sliding depend on a fresh GroundingStatus.
 */
#include "platform/character/KinematicCharacterMotor.h"

#include <algorithm>

#include "platform/character/KinematicCharacterSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {
// The least forward move of a step climb: enough for the capsule's rounded bottom to come to rest on the
// step's edge at a slope it can stand on, rather than hang on the corner and slide back.
constexpr float kStepForwardFraction = 0.15f;
// A forward clearance below this after rising means the obstacle goes on above the step height.
constexpr float kMinStepClearance = 0.02f;
}  // namespace

void KinematicCharacterMotor::Awake() {
    if (!Capsule) Capsule = GetComponent<CapsuleCollider>();
    if (!Capsule) Capsule = gameObject()->AddComponent<CapsuleCollider>();
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) body = gameObject()->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    // Comes after the capsule is found or added, since SetCapsuleDimensions writes to the collider
    // only when there is one.
    SetCapsuleDimensions(CapsuleRadius, CapsuleHeight, CapsuleYOffset);
    transientPosition_ = transform()->position();
    transientRotation_ = transform()->rotation();
}

void KinematicCharacterMotor::OnEnable() {
    KinematicCharacterSystem::Get().Register(this);
}

void KinematicCharacterMotor::OnDisable() {
    // Find, unlike Get, does not create a system just to leave it.
    if (auto* system = KinematicCharacterSystem::Find()) system->Unregister(this);
}

int KinematicCharacterMotor::CollidableLayers() const {
    const int own = gameObject()->layer;
    int mask = 0;
    // One bit per layer: if only layers 0 and 3 collide with ours, the mask is 1 + 8 = 9.
    for (int layer = 0; layer < 32; ++layer)
        if (!Physics::GetIgnoreLayerCollision(own, layer)) mask |= 1 << layer;
    return mask;
}

void KinematicCharacterMotor::SetCapsuleDimensions(float radius, float height, float yOffset) {
    CapsuleRadius = std::max(radius, 0.0f);
    // A capsule can't be shorter than its two round ends: radius 0.5 with height 0.6 gives height
    // 1.0, a sphere.
    CapsuleHeight = std::max(height, CapsuleRadius * 2.0f);
    CapsuleYOffset = yOffset;
    if (Capsule) {
        Capsule->radius = CapsuleRadius;
        Capsule->height = CapsuleHeight;
        Capsule->center = Vector3(0, CapsuleYOffset, 0);
        Capsule->direction = 1;
    }
}

void KinematicCharacterMotor::ForceUnground(float time) {
    // The longer time wins, so a request for 0.1 does not shorten 0.3 still running.
    mustUngroundTime_ = std::max(mustUngroundTime_, time);
}

bool KinematicCharacterMotor::MustUnground() const {
    return mustUngroundTime_ > 0.0f;
}

bool KinematicCharacterMotor::IsStableOnNormal(const Vector3& normal) const {
    // Measured against the up of transientRotation_, so that field must be current before this is
    // called. A slope of exactly the limit counts as stable.
    return Vec::Angle(CharacterUp(), normal) <= MaxStableSlopeAngle;
}

bool KinematicCharacterMotor::StableLayer(const Collider* collider) const {
    return collider && (StableGroundLayers & (1 << collider->gameObject()->layer)) != 0;
}

Vector3 KinematicCharacterMotor::GetDirectionTangentToSurface(const Vector3& direction,
                                                              const Vector3& surfaceNormal) const {
    // The first cross product gives the character's right, the second turns it back into the
    // surface. Heading (1,0,0) on a slope with normal (-0.6,0.8,0): right is (0,0,1) and the
    // result (0.8,0.6,0), uphill on the same heading.
    const Vector3 directionRight = glm::cross(direction, CharacterUp());
    return Vec::Normalized(glm::cross(surfaceNormal, directionRight));
}

void KinematicCharacterMotor::SetPosition(const Vector3& position) {
    transientPosition_ = position;
    transform()->SetPosition(position);
}

void KinematicCharacterMotor::SetRotation(const Quaternion& rotation) {
    transientRotation_ = rotation;
    transform()->SetRotation(rotation);
}

void KinematicCharacterMotor::CapsuleEnds(const Vector3& position, const Quaternion& rotation, Vector3& bottom,
                                          Vector3& top) const {
    const Vector3 up = rotation * Vec::up;
    const Vector3 center = position + up * CapsuleYOffset;
    // Half the distance between the centres of the two round ends. Height 2, radius 0.5 and
    // y-offset 1 put them 0.5 and 1.5 above the position.
    const float half = std::max(0.0f, CapsuleHeight * 0.5f - CapsuleRadius);
    bottom = center - up * half;
    top = center + up * half;
}

bool KinematicCharacterMotor::IsOwnOrIgnored(const Collider* collider) const {
    // Null counts as ignored, so callers may dereference whatever gets past this check.
    if (!collider) return true;
    if (collider == Capsule.get()) return true;
    const Rigidbody* own = GetComponent<Rigidbody>();
    if (own && collider->attachedRigidbody() == own) return true;
    if (CharacterController && !CharacterController->IsColliderValidForCollisions(*collider)) return true;
    return false;
}

KinematicCharacterMotor::SweepResult KinematicCharacterMotor::Sweep(const Vector3& position, const Quaternion& rotation,
                                                                    const Vector3& direction, float distance) const {
    SweepResult result;
    // Written as a negation so that a NaN distance is turned away along with zero and negative
    // ones.
    if (!(distance > 0.0f)) return result;
    Vector3 bottom, top;
    CapsuleEnds(position, rotation, bottom, top);
    RaycastHit hits[MaxHits];
    const int n =
        Physics::CapsuleCastNonAlloc(bottom, top, CapsuleRadius, direction, hits, distance, CollidableLayers(),
                                     QueryTriggerInteraction::Ignore, GetComponent<Rigidbody>());
    // Takes the first accepted entry without comparing distances, so it relies on the cast listing
    // hits nearest first.
    for (int i = 0; i < n; ++i) {
        if (IsOwnOrIgnored(hits[i].collider)) continue;
        result.hit = true;
        result.info = hits[i];
        return result;
    }
    return result;
}

int KinematicCharacterMotor::CharacterOverlap(const Vector3& position, const Quaternion& rotation,
                                              std::span<Collider*> results, int layers,
                                              QueryTriggerInteraction triggers) {
    Vector3 bottom, top;
    CapsuleEnds(position, rotation, bottom, top);
    Collider* found[MaxHits];
    const int n =
        Physics::OverlapCapsuleNonAlloc(bottom, top, CapsuleRadius, found, layers, triggers, GetComponent<Rigidbody>());
    int count = 0;
    for (int i = 0; i < n && static_cast<size_t>(count) < results.size(); ++i) {
        if (IsOwnOrIgnored(found[i])) continue;
        results[static_cast<size_t>(count++)] = found[i];
    }
    return count;
}

void KinematicCharacterMotor::SolveOverlaps(Vector3& position, const Quaternion& rotation) {
    if (!Capsule) return;
    Collider* overlaps[MaxHits];
    // Pushing out of one collider can push into another, so the overlaps are gathered again until
    // a pass moves nothing or the iterations run out.
    for (int iteration = 0; iteration < MaxDecollisionIterations; ++iteration) {
        const int n = CharacterOverlap(position, rotation, overlaps, CollidableLayers());
        bool moved = false;
        for (int i = 0; i < n; ++i) {
            Collider* other = overlaps[i];
            Vector3 direction;
            float distance = 0.0f;
            if (!Physics::ComputePenetration(*Capsule, position, rotation, *other, other->transform()->position(),
                                             other->transform()->rotation(), direction, distance))
                continue;
            // Applied at once, so the next collider in the list is measured from the corrected
            // position. The offset leaves the usual gap: a depth of 0.05 moves the capsule 0.06.
            position += direction * (distance + CollisionOffset);
            moved = true;
        }
        if (!moved) break;
    }
}

void KinematicCharacterMotor::ProbeGround(Vector3& position, const Quaternion& rotation, float probingDistance,
                                          CharacterGroundingReport& report) {
    probingDistance = std::max(probingDistance, MinimumGroundProbingDistance);
    const Vector3 up = rotation * Vec::up;
    // Start a little above so that ground the capsule already touches (swept shapes do not report what they
    // start inside) is still found.
    const Vector3 start = position + up * GroundProbingBackstepDistance;
    // The sweep is longer by the backstep it starts with and by the gap the capsule normally
    // keeps. Without a hit the report stays as the caller passed it in.
    SweepResult s = Sweep(start, rotation, -up, probingDistance + GroundProbingBackstepDistance + CollisionOffset);
    if (!s.hit) return;
    const float distance = s.info.distance - GroundProbingBackstepDistance;
    report.FoundAnyGround = true;
    report.GroundNormal = s.info.normal;
    report.GroundPoint = s.info.point;
    report.GroundCollider = s.info.collider;
    // Ground that is too steep or on the wrong layer is reported but not snapped to, so the
    // character can slide or fall off it.
    if (IsStableOnNormal(s.info.normal) && StableLayer(s.info.collider)) {
        report.IsStableOnGround = true;
        // Ends with the gap restored, in either direction: a hit at 0.31 is 0.21 below the real
        // position, so the capsule drops 0.20; a hit at 0.105 lifts it 0.005.
        position -= up * (distance - CollisionOffset);
    }
}

// Tries the climb as three sweeps: up, forward, then down onto the step. `position` is written
// only on success, so after a refusal the caller goes on from where it was.
bool KinematicCharacterMotor::TryStepUp(Vector3& position, const Quaternion& rotation, const Vector3& direction,
                                        float forwardDistance) {
    const Vector3 up = rotation * Vec::up;
    float climb = MaxStepHeight;
    SweepResult above = Sweep(position, rotation, up, MaxStepHeight + CollisionOffset);
    // A low ceiling limits the climb to the headroom below it, less the gap.
    if (above.hit) climb = std::max(0.0f, above.info.distance - CollisionOffset);
    if (climb < 2.0f * CollisionOffset) return false;
    const Vector3 raised = position + up * climb;

    float forward = forwardDistance;
    SweepResult ahead = Sweep(raised, rotation, direction, forwardDistance + CollisionOffset);
    if (ahead.hit) {
        forward = ahead.info.distance - CollisionOffset;
        // A hit 0.025 ahead leaves 0.015 after the gap, under the minimum, so the obstacle is
        // treated as a wall.
        if (forward < kMinStepClearance) return false;
    }
    const Vector3 over = raised + direction * forward;

    // Reaches back down to the starting level. A miss means the floor ahead is lower or absent, so
    // there is nothing to step onto.
    SweepResult down = Sweep(over, rotation, -up, climb + CollisionOffset);
    if (!down.hit) return false;
    if (!IsStableOnNormal(down.info.normal) || !StableLayer(down.info.collider)) return false;
    // The rounded bottom can come to rest on an edge below its top: measure the step at the contact.
    if (glm::dot(down.info.point - position, up) > MaxStepHeight + CollisionOffset) return false;
    const Vector3 landed = over - up * std::max(0.0f, down.info.distance - CollisionOffset);

    Collider* overlaps[MaxHits];
    // Sweeps do not report what they start inside, so the landing pose gets an overlap test of its
    // own before it is accepted.
    if (CharacterOverlap(landed, rotation, overlaps, CollidableLayers()) > 0) return false;
    position = landed;
    return true;
}

void KinematicCharacterMotor::ProjectVelocity(Vector3& velocity, const Vector3& hitNormal, bool hitStable,
                                              bool groundedStable, Vector3* planes, int& planeCount) const {
    const Vector3 up = CharacterUp();
    Vector3 normal = hitNormal;
    if (groundedStable) {
        if (hitStable) {
            // Up or down a walkable surface: same speed, along it.
            velocity = GetDirectionTangentToSurface(velocity, hitNormal) * glm::length(velocity);
            return;
        }
        // A wall while walking: slide along it without being lifted or pressed into the ground.
        const Vector3 groundNormal = GroundingStatus.GroundNormal;
        // Takes the part of the wall's normal along the ground. On level ground an overhanging
        // wall with normal (0.8,-0.6,0) becomes (1,0,0) and no longer deflects the walk downwards.
        const Vector3 flat = Vec::Normalized(Vec::ProjectOnPlane(hitNormal, groundNormal));
        // The flattened normal is zero when the surface is parallel to the ground, such as a level
        // ceiling; the raw normal is kept then.
        if (flat != Vector3(0)) normal = flat;
    } else if (hitStable) {
        // Landing: the fall stops, the run along the ground goes on.
        const Vector3 planar = Vec::ProjectOnPlane(velocity, up);
        // Falling at (3,-10,0) onto level ground leaves (3,0,0): the fall speed is not turned into
        // running speed.
        velocity = GetDirectionTangentToSurface(planar, hitNormal) * glm::length(planar);
        return;
    }

    velocity = Vec::ProjectOnPlane(velocity, normal);
    for (int k = 0; k < planeCount; ++k) {
        // The small tolerance keeps rounding errors from making a slide along an earlier plane
        // look like a move into it.
        if (glm::dot(velocity, planes[k]) >= -1e-4f) continue;
        // Into an earlier obstruction as well: only the crease between the two is left.
        Vector3 crease = glm::cross(planes[k], normal);
        // The crease between two upright walls is vertical; flattened to level ground nothing
        // remains, so a walking character stops in the corner instead of climbing it.
        if (groundedStable) crease = Vec::ProjectOnPlane(crease, GroundingStatus.GroundNormal);
        crease = Vec::Normalized(crease);
        velocity = crease * glm::dot(velocity, crease);
        // If the crease also leads into a third obstruction, no free direction is left and the
        // move stops.
        for (int j = 0; j < planeCount; ++j)
            if (j != k && glm::dot(velocity, planes[j]) < -1e-4f) velocity = Vector3(0);
        break;
    }
    // Four is the size of the array in InternalCharacterMove; the two must change together. Stable
    // surfaces return earlier and are not recorded.
    if (planeCount < 4) planes[planeCount++] = normal;
}

void KinematicCharacterMotor::InternalCharacterMove(Vector3& velocity, float deltaTime, Vector3& position,
                                                    const Quaternion& rotation) {
    const Vector3 up = rotation * Vec::up;
    // MustUnground is asked again because the controller may have called ForceUnground after the
    // probe found ground; the jump then moves as if airborne.
    const bool groundedStable = GroundingStatus.IsStableOnGround && !MustUnground();
    Vector3 planes[4];
    int planeCount = 0;
    float remainingTime = deltaTime;
    for (int iteration = 0; iteration < MaxMovementIterations && remainingTime > 0.0f; ++iteration) {
        const Vector3 move = velocity * remainingTime;
        const float distance = glm::length(move);
        // Also keeps the division below away from zero when a collision has used up the velocity.
        if (distance < 1e-5f) break;
        const Vector3 direction = move / distance;
        // Looks one offset further than the move, so a surface just past its end still stops the
        // capsule with the gap intact.
        SweepResult s = Sweep(position, rotation, direction, distance + CollisionOffset);
        if (!s.hit) {
            position += move;
            break;
        }
        // With a move of 0.5 and a hit at 0.21, the capsule goes 0.20 and 60% of the time is left
        // for the next iteration. A hit closer than the gap gives 0, not a step back.
        const float safe = std::clamp(s.info.distance - CollisionOffset, 0.0f, distance);
        position += direction * safe;
        remainingTime *= 1.0f - safe / distance;

        const bool hitStable = IsStableOnNormal(s.info.normal) && StableLayer(s.info.collider);
        // Read by the next step's probe, which then reaches far enough to settle a character that
        // has just landed.
        if (hitStable) LastMovementIterationFoundAnyGround = true;

        if (groundedStable && !hitStable && StepHandling == StepHandlingMethod::Standard && MaxStepHeight > 0.0f) {
            const Vector3 planarMove = Vec::ProjectOnPlane(velocity * remainingTime, up);
            const Vector3 planarDirection = Vec::Normalized(Vec::ProjectOnPlane(direction, up));
            const float leftover = glm::length(planarMove);
            // With a radius of 0.5 the least forward move is 0.075, even if less of the move is
            // left.
            const float forward = std::max(leftover, CapsuleRadius * kStepForwardFraction);
            if (planarDirection != Vector3(0) && TryStepUp(position, rotation, planarDirection, forward)) {
                remainingTime = leftover > forward ? remainingTime * (1.0f - forward / leftover) : 0.0f;
                // Skips ProjectVelocity, so a climbed step takes no speed from the character.
                continue;
            }
        }
        ProjectVelocity(velocity, s.info.normal, hitStable, groundedStable, planes, planeCount);
    }
}

void KinematicCharacterMotor::Simulate(float deltaTime) {
    if (!Capsule) {
        if (!warnedNoCapsule_) Log::Warning("KinematicCharacterMotor on " + gameObject()->name + " has no capsule");
        warnedNoCapsule_ = true;
        return;
    }
    BaseCharacterController* controller = CharacterController.get();
    if (!controller || !controller->isActiveAndEnabled()) return;

    Vector3 position = transform()->position();
    Quaternion rotation = transform()->rotation();
    transientPosition_ = position;
    transientRotation_ = rotation;

    controller->BeforeCharacterUpdate(deltaTime);

    SolveOverlaps(position, rotation);

    // Kept before the report is cleared, as the choice of probe length below needs the previous
    // step's result.
    LastGroundingStatus = GroundingStatus;
    GroundingStatus = CharacterGroundingReport{};
    if (MustUnground()) {
        // Lift off the contact so the next probe does not find the ground the jump started from.
        position += (rotation * Vec::up) * (MinimumGroundProbingDistance * 1.5f);
        GroundingStatus.SnappingPrevented = true;
    } else {
        // A character in the air gets only this short probe, so it is not pulled down to ground it
        // is merely passing over.
        float probe = MinimumGroundProbingDistance;
        if (!LastGroundingStatus.SnappingPrevented &&
            (LastGroundingStatus.IsStableOnGround || LastMovementIterationFoundAnyGround)) {
            // Long enough to follow ground that drops by a whole step: radius 0.3 and step height
            // 0.5 probe 0.5, or 0.3 with step handling off.
            probe =
                (StepHandling != StepHandlingMethod::None ? std::max(CapsuleRadius, MaxStepHeight) : CapsuleRadius) +
                GroundDetectionExtraDistance;
        }
        ProbeGround(position, rotation, probe, GroundingStatus);
    }
    // Cleared between its two uses: the probe above has read it, and the move below may set it
    // again.
    LastMovementIterationFoundAnyGround = false;
    // Counted down after the check above, so a time shorter than the step still prevents one
    // probe.
    mustUngroundTime_ = std::max(0.0f, mustUngroundTime_ - deltaTime);
    transientPosition_ = position;

    controller->PostGroundingUpdate(deltaTime);
    controller->UpdateRotation(rotation, deltaTime);
    rotation = glm::normalize(rotation);
    // Stored before UpdateVelocity so that CharacterUp and the slope tests already use the new
    // rotation.
    transientRotation_ = rotation;
    controller->UpdateVelocity(BaseVelocity, deltaTime);
    if (glm::length(BaseVelocity) < MinVelocityMagnitude) BaseVelocity = Vector3(0);

    // BaseVelocity goes in by reference: what collisions take from it stays lost, and the
    // controller starts from the remainder next step.
    if (BaseVelocity != Vector3(0)) InternalCharacterMove(BaseVelocity, deltaTime, position, rotation);

    transientPosition_ = position;
    transform()->SetPositionAndRotation(position, rotation);

    // Runs after the pose is written, so a SetPosition made here holds; one made in an earlier
    // callback is replaced by this step's pose.
    controller->AfterCharacterUpdate(deltaTime);
}

}  // namespace engine
