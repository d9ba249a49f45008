#pragma once
// An arcade car for the travel stage. It is kinematic: speed follows throttle and brake through simple
// accelerations, the heading turns like a bicycle model of its wheelbase, and the body is moved by sweeping
// its collision capsule (lying along the car) through the physics world, sliding along what it meets and
// losing the speed that went into it. Two rays under the axles keep it on the road and pitch it with the
// slope; with no road below it falls.
//
// The object carries the car, its CapsuleCollider and a kinematic Rigidbody (both added if missing), so the
// trigger volumes of the stage (the school entrance) hear it arrive. Inputs come through Move(), once per
// physics step, from CarUserControl for the player.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace engine {

class CarController final : public Component {
public:
    // Handling.
    float MaxSpeed = 20.0f;        // metres per second forward
    float MaxReverseSpeed = 6.0f;  // metres per second backward
    float Acceleration = 6.0f;     // metres per second² at full throttle
    float BrakeDeceleration = 15.0f;
    float CoastDeceleration = 2.0f;  // rolling to a stop without throttle or brake
    float HandbrakeDeceleration = 25.0f;
    float MaxSteerAngle = 30.0f;          // degrees, at walking pace
    float HighSpeedSteerFraction = 0.4f;  // of MaxSteerAngle left at MaxSpeed
    float SteerSharpness = 8.0f;
    float WheelBase = 2.6f;
    float Gravity = 20.0f;

    // Body: a capsule along the car's length, RideHeight above the road.
    float BodyRadius = 0.9f;
    float BodyLength = 4.2f;
    float RideHeight = 0.2f;
    float GroundRayHeight = 1.5f;  // where the axle rays start, above the car's origin
    float GroundProbeLength = 2.5f;
    int GroundLayers = Physics::AllLayers;

    Ref<CapsuleCollider> Capsule;  // found or added on Awake

    // steering in −1..1 (right positive); accel, footbrake and handbrake in 0..1. A footbrake while
    // stopped or reversing drives backwards. Held until the next call.
    void Move(float steering, float accel, float footbrake, float handbrake);

    float CurrentSpeed() const { return speed_; }  // signed, along the car's forward
    bool IsGrounded() const { return grounded_; }
    Vector3 Velocity() const;
    // Puts the car at a pose at rest (no sweep).
    void Teleport(const Vector3& position, float yawDegrees);

    void Awake() override;
    void FixedUpdate() override;

private:
    void CapsuleEnds(const Vector3& position, const Quaternion& rotation, Vector3& p1, Vector3& p2) const;
    bool IsOwn(const Collider* c) const;
    void UpdateSpeed(float dt);
    void Drive(Vector3& position, const Quaternion& rotation, const Vector3& heading, float dt);
    void SolveOverlaps(Vector3& position, const Quaternion& rotation);
    bool GroundHeight(const Vector3& point, float& height) const;

    float steeringInput_ = 0, accelInput_ = 0, footbrakeInput_ = 0, handbrakeInput_ = 0;
    float speed_ = 0.0f;
    float steerAngle_ = 0.0f;
    float yaw_ = 0.0f;
    float verticalSpeed_ = 0.0f;
    bool grounded_ = false;
};

}  // namespace engine
