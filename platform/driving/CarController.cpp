/*
 * Moves a kinematic car one physics step at a time. FixedUpdate turns the inputs last stored by
 * Move into a signed speed, a steering angle and a yaw, pushes the body out of overlaps, sweeps it
 * along its heading and then sets height and pitch from two downward rays. Position is read from
 * the transform each step, but yaw, speed and fall speed live in fields, so a rotation set on the
 * transform alone is overwritten; Teleport changes both.
 */
#include "platform/driving/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/driving/CarBody.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr float kSkin = 0.02f;
constexpr int kMaxHits = 16;
constexpr float kDrivableNormalY = 0.7f;  // hits this flat are road under the wheels, not obstacles
constexpr float kMaxSnapDown = 0.4f;
// Hits that leave more than this share of the speed (within 60 degrees of grazing) deflect the car.
constexpr float kGlancingFraction = 0.5f;

// Share of the remaining gap to close in dt, so that easing does not depend on the step length:
// sharpness 8 and 0.02 s give 1 - e^-0.16, about 0.15.
float SharpnessFactor(float sharpness, float dt) {
    return 1.0f - std::exp(-sharpness * dt);
}

int CollidableLayers(int own) {
    int mask = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (!Physics::GetIgnoreLayerCollision(own, layer)) mask |= 1 << layer;
    return mask;
}
}  // namespace

void CarController::Awake() {
    Capsule = FitCarBody(gameObject(), Capsule.get(), BodyRadius, BodyLength, RideHeight);
    yaw_ = transform()->eulerAngles().y;
}

void CarController::Move(float steering, float accel, float footbrake, float handbrake) {
    // Outside input: a NaN would poison the pose for good, so it counts as no input.
    auto clean = [](float v, float lo, float hi) { return std::isfinite(v) ? Mathf::Clamp(v, lo, hi) : 0.0f; };
    steeringInput_ = clean(steering, -1.0f, 1.0f);
    accelInput_ = clean(accel, 0.0f, 1.0f);
    footbrakeInput_ = clean(footbrake, 0.0f, 1.0f);
    handbrakeInput_ = clean(handbrake, 0.0f, 1.0f);
}

Vector3 CarController::Velocity() const {
    return Quat::Euler(0, yaw_, 0) * Vec::forward * speed_ + Vec::up * verticalSpeed_;
}

void CarController::Teleport(const Vector3& position, float yawDegrees) {
    yaw_ = yawDegrees;
    speed_ = 0.0f;
    verticalSpeed_ = 0.0f;
    steerAngle_ = 0.0f;
    transform()->SetPositionAndRotation(position, Quat::Euler(0, yaw_, 0));
}

// The ends are the centres of the round caps, not the tips: the default body gives 4.2 / 2 - 0.9 =
// 1.2 m either way, 1.1 m above the origin. A body shorter than it is wide becomes a sphere.
void CarController::CapsuleEnds(const Vector3& position, const Quaternion& rotation, Vector3& p1, Vector3& p2) const {
    const Vector3 center = position + rotation * Vector3(0, BodyRadius + RideHeight, 0);
    const float half = std::max(0.0f, BodyLength * 0.5f - BodyRadius);
    const Vector3 forward = rotation * Vec::forward;
    p1 = center - forward * half;
    p2 = center + forward * half;
}

// Null counts as own, so callers skip it before they touch the collider.
bool CarController::IsOwn(const Collider* c) const {
    if (!c) return true;
    if (c == Capsule.get()) return true;
    const Rigidbody* own = GetComponent<Rigidbody>();
    return own && c->attachedRigidbody() == own;
}

void CarController::UpdateSpeed(float dt) {
    if (accelInput_ > 0.0f) {
        // With one pedal down, the pedal against the motion brakes to exactly 0, and driving the
        // other way starts on the next step.
        if (speed_ < 0.0f)
            speed_ = Mathf::MoveTowards(speed_, 0.0f, BrakeDeceleration * accelInput_ * dt);
        else
            speed_ += Acceleration * accelInput_ * dt;
    }
    if (footbrakeInput_ > 0.0f) {
        if (speed_ > 0.0f)
            speed_ = Mathf::MoveTowards(speed_, 0.0f, BrakeDeceleration * footbrakeInput_ * dt);
        else
            speed_ -= Acceleration * footbrakeInput_ * dt;
    }
    if (accelInput_ == 0.0f && footbrakeInput_ == 0.0f)
        speed_ = Mathf::MoveTowards(speed_, 0.0f, CoastDeceleration * dt);
    // Comes after the throttle and outweighs it: from rest, full throttle adds 0.12 m/s in 0.02 s
    // and a full handbrake can take off 0.5, so the car stays put.
    if (handbrakeInput_ > 0.0f) speed_ = Mathf::MoveTowards(speed_, 0.0f, HandbrakeDeceleration * handbrakeInput_ * dt);
    speed_ = Mathf::Clamp(speed_, -MaxReverseSpeed, MaxSpeed);
}

// Pushing out of one collider can press the body into another, so the search is repeated, up to
// three times, until a pass moves nothing.
void CarController::SolveOverlaps(Vector3& position, const Quaternion& rotation) {
    if (!Capsule) return;
    const int layers = CollidableLayers(gameObject()->layer);
    for (int iteration = 0; iteration < 3; ++iteration) {
        Vector3 p1, p2;
        CapsuleEnds(position, rotation, p1, p2);
        Collider* found[kMaxHits];
        const int n =
            Physics::OverlapCapsuleNonAlloc(p1, p2, BodyRadius, found, layers, QueryTriggerInteraction::Ignore);
        bool moved = false;
        for (int i = 0; i < n; ++i) {
            if (IsOwn(found[i])) continue;
            Vector3 direction;
            float distance = 0.0f;
            if (!Physics::ComputePenetration(*Capsule, position, rotation, *found[i], found[i]->transform()->position(),
                                             found[i]->transform()->rotation(), direction, distance))
                continue;
            // Pushed sideways only: the axle rays own the height.
            const Vector3 flat = Vec::Normalized(Vector3(direction.x, 0, direction.z));
            if (flat == Vector3(0)) continue;
            // The depth is measured along `direction`, so a flat push must be longer to clear it:
            // depth 0.1 with a dot of 0.8 needs 0.125, plus the skin. The floor of 0.2 limits the
            // push to five times the depth.
            position += flat * (distance / std::max(glm::dot(flat, direction), 0.2f) + kSkin);
            moved = true;
        }
        if (!moved) break;
    }
}

// Spends the step's time in up to four straight sweeps, bending the velocity at each obstacle. It
// updates yaw_ and speed_ at the end, while `heading` and `rotation` keep their values for the
// rest of this step.
void CarController::Drive(Vector3& position, const Quaternion& rotation, const Vector3& heading, float dt) {
    const int layers = CollidableLayers(gameObject()->layer);
    Vector3 velocity = heading * speed_;
    Vector3 previousNormal(0);
    float remaining = dt;
    for (int iteration = 0; iteration < 4 && remaining > 0.0f; ++iteration) {
        const Vector3 move = velocity * remaining;
        const float distance = glm::length(move);
        if (distance < 1e-5f) break;
        const Vector3 direction = move / distance;
        Vector3 p1, p2;
        CapsuleEnds(position, rotation, p1, p2);
        RaycastHit hits[kMaxHits];
        const int n = Physics::CapsuleCastNonAlloc(p1, p2, BodyRadius, direction, hits, distance + kSkin, layers,
                                                   QueryTriggerInteraction::Ignore);
        const RaycastHit* hit = nullptr;
        for (int i = 0; i < n && !hit; ++i)
            if (!IsOwn(hits[i].collider) && hits[i].normal.y < kDrivableNormalY) hit = &hits[i];
        if (!hit) {
            position += move;
            break;
        }
        const float safe = Mathf::Clamp(hit->distance - kSkin, 0.0f, distance);
        position += direction * safe;
        // Time is used up in proportion to the way covered: 0.1 m of a 0.4 m move leaves 75% of it
        // for the slide.
        remaining *= 1.0f - safe / distance;
        const Vector3 normal = Vec::Normalized(Vector3(hit->normal.x, 0, hit->normal.z));
        if (normal == Vector3(0)) break;
        velocity = Vec::ProjectOnPlane(velocity, normal);
        // In a corner, sliding along the second wall would lead back into the first, so the car
        // stops there.
        if (previousNormal != Vector3(0) && glm::dot(velocity, previousNormal) < 0.0f) velocity = Vector3(0);
        previousNormal = normal;
    }
    if (previousNormal == Vector3(0)) return;
    // What went into the obstacle is lost. At a glance the car is turned along what it scraped and keeps the
    // rest of its speed; nearer head-on it keeps only what is left along its heading (next to nothing).
    const float before = std::fabs(speed_);
    const float slide = glm::length(velocity);
    if (before > 0.0f && slide > kGlancingFraction * before) {
        // In reverse the velocity points out of the tail, so it is flipped to give the nose's yaw.
        const Vector3 along = speed_ >= 0.0f ? velocity : -velocity;
        yaw_ = std::atan2(along.x, along.z) * Mathf::Rad2Deg;
        speed_ = speed_ >= 0.0f ? slide : -slide;
    } else {
        // At 70 degrees to a wall, 10 m/s leaves a slide of 3.4, under half, and its part along
        // the heading is about 1.2.
        speed_ = glm::dot(velocity, heading);
    }
}

// Looks from GroundRayHeight above the point to GroundProbeLength below it and passes over faces
// steeper than 60 degrees. `height` is left alone when it returns false.
bool CarController::GroundHeight(const Vector3& point, float& height) const {
    RaycastHit hits[kMaxHits];
    const int n =
        Physics::RaycastNonAlloc(point + Vec::up * GroundRayHeight, Vec::down, hits,
                                 GroundRayHeight + GroundProbeLength, GroundLayers, QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        if (IsOwn(hits[i].collider) || hits[i].normal.y < 0.5f) continue;
        height = hits[i].point.y;
        return true;
    }
    return false;
}

void CarController::FixedUpdate() {
    const float dt = Time::deltaTime();
    if (!(dt > 0.0f)) return;
    PhysicsWorld::Get().SyncTransforms();

    UpdateSpeed(dt);
    const float speedFraction = MaxSpeed > 0.0f ? Mathf::Clamp01(std::fabs(speed_) / MaxSpeed) : 0.0f;
    // With the defaults the limit falls from 30 degrees at rest to 21 at half speed and 12 at full
    // speed.
    const float steerLimit = MaxSteerAngle * Mathf::LerpUnclamped(1.0f, HighSpeedSteerFraction, speedFraction);
    steerAngle_ = Mathf::Lerp(steerAngle_, steeringInput_ * steerLimit, SharpnessFactor(SteerSharpness, dt));
    if (WheelBase > 0.0f) {
        const float yawRate = speed_ / WheelBase * std::tan(steerAngle_ * Mathf::Deg2Rad);  // radians per second
        yaw_ += yawRate * Mathf::Rad2Deg * dt;
    }
    yaw_ = std::fmod(yaw_, 360.0f);
    const Quaternion flat = Quat::Euler(0, yaw_, 0);
    const Vector3 heading = flat * Vec::forward;

    Vector3 position = transform()->position();
    SolveOverlaps(position, flat);
    Drive(position, flat, heading, dt);

    // Road contact under the two axles.
    const float halfBase = WheelBase * 0.5f;
    float front = 0, rear = 0;
    const bool hasFront = GroundHeight(position + heading * halfBase, front);
    const bool hasRear = GroundHeight(position - heading * halfBase, rear);
    float pitch = 0.0f;
    if (hasFront || hasRear) {
        if (!hasFront) front = rear;
        if (!hasRear) rear = front;
        const float ground = 0.5f * (front + rear);
        verticalSpeed_ -= Gravity * dt;
        position.y += verticalSpeed_ * dt;
        // Kept on the road over small dips; a drop deeper than a kerb is a fall.
        if (position.y <= ground + 0.01f || (grounded_ && position.y - ground < kMaxSnapDown)) {
            position.y = ground;
            verticalSpeed_ = 0.0f;
            grounded_ = true;
        } else {
            grounded_ = false;
        }
        // Negative is nose up: a front axle 0.26 m higher over 2.6 m gives about -5.7 degrees.
        if (hasFront && hasRear && WheelBase > 0.0f) pitch = std::atan2(rear - front, WheelBase) * Mathf::Rad2Deg;
    } else {
        grounded_ = false;
        verticalSpeed_ -= Gravity * dt;
        position.y += verticalSpeed_ * dt;
    }
    transform()->SetPositionAndRotation(position, Quat::Euler(pitch, yaw_, 0));
}

}  // namespace engine
