#pragma once
// A car of the travel stage's traffic: it drives round a WaypointLoop at its cruising speed, turned along
// the route, and brakes to a stop while something solid stands in its way within StopDistance ahead (the
// player's car, a walker, another traffic car), moving on once the way is clear. It is kinematic: the route
// places it, and its capsule is only something for others to run into.
#include "platform/driving/WaypointLoop.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/CapsuleCollider.h"

namespace engine {

class TrafficCar final : public Component {
public:
    Ref<WaypointLoop> route;
    float startDistance = 0.0f;  // where on the route it starts
    float CruiseSpeed = 8.0f;    // metres per second
    float Acceleration = 4.0f;
    float BrakeDeceleration = 12.0f;
    float StopDistance = 7.0f;  // free road it wants ahead of its front
    float BodyRadius = 0.9f;
    float BodyLength = 4.2f;
    float RideHeight = 0.2f;

    Ref<CapsuleCollider> Capsule;  // found or added on Awake

    float distanceTravelled() const { return distance_; }
    float currentSpeed() const { return speed_; }
    bool blocked() const { return blocked_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    bool IsOwn(const Collider* c) const;
    bool SomethingAhead(const Vector3& position, const Vector3& heading) const;
    void Place();

    float distance_ = 0.0f;
    float speed_ = 0.0f;
    bool blocked_ = false;
};

}  // namespace engine
