/*
 * Runs a car round a route by distance travelled. Start puts it at its offset, already at cruising
 * speed; each FixedUpdate looks ahead from the current pose, eases the speed, advances distance_
 * and lets Place turn that into a pose. distance_ is what counts, so a car moved from outside
 * returns to its route on the next step.
 */
#include "platform/driving/TrafficCar.h"

#include <algorithm>

#include "platform/driving/CarBody.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr int kMaxHits = 16;
}

void TrafficCar::Awake() {
    Capsule = FitCarBody(gameObject(), Capsule.get(), BodyRadius, BodyLength, RideHeight);
}

void TrafficCar::Start() {
    distance_ = startDistance;
    speed_ = CruiseSpeed;
    Place();
}

bool TrafficCar::IsOwn(const Collider* c) const {
    if (!c) return true;
    if (c == Capsule.get()) return true;
    const Rigidbody* own = GetComponent<Rigidbody>();
    return own && c->attachedRigidbody() == own;
}

bool TrafficCar::SomethingAhead(const Vector3& position, const Vector3& heading) const {
    // A sphere the car's width, swept from its nose along the heading at body height; the road under it
    // does not count.
    const Vector3 nose = position + Vec::up * (BodyRadius + RideHeight) + heading * (BodyLength * 0.5f - BodyRadius);
    RaycastHit hits[kMaxHits];
    // Slightly slimmer than the body: with the defaults its radius is 0.81 m, which leaves 0.29 m
    // free above the road.
    const int n = Physics::SphereCastNonAlloc(nose, BodyRadius * 0.9f, heading, hits, StopDistance + BodyRadius,
                                              Physics::AllLayers, QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        if (IsOwn(hits[i].collider) || hits[i].normal.y > 0.7f) continue;
        return true;
    }
    return false;
}

void TrafficCar::Place() {
    if (!route) return;
    const Vector3 position = route->GetPoint(distance_);
    Vector3 heading = route->GetDirection(distance_);
    heading.y = 0.0f;
    heading = Vec::Normalized(heading);
    // A vertical or zero direction gives no heading, so the car keeps the one it has.
    if (heading == Vector3(0)) heading = transform()->forward();
    transform()->SetPositionAndRotation(position, Quat::LookRotation(heading));
}

void TrafficCar::FixedUpdate() {
    const float dt = Time::deltaTime();
    if (!route || !(dt > 0.0f) || route->Length() <= 0.0f) return;
    const Vector3 position = transform()->position();
    blocked_ = SomethingAhead(position, transform()->forward());
    const float target = blocked_ ? 0.0f : CruiseSpeed;
    // At the defaults, braking from 8 m/s takes about 2.7 m, well within StopDistance.
    const float rate = target < speed_ ? BrakeDeceleration : Acceleration;
    speed_ = Mathf::MoveTowards(speed_, target, rate * dt);
    distance_ = std::fmod(distance_ + speed_ * dt, route->Length());
    Place();
}

}  // namespace engine
