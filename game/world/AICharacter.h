#pragma once
// AICharacter is the steering of the sensor-steered walking agent: every frame it measures the straight-line
// distance and direction to its target, turns them into a desired velocity, and looks ahead with three ray
// sensors (right, left, centre) from a point in front of the character. A sensor that sees something bends
// the velocity sideways. AIAgentControl reads what it last computed and feeds the character motor.
//
// Colliders tagged "Street" are not obstacles: the road surface and kerbs lie in the sensors' way
// everywhere outdoors. Only the nearest hit of each ray counts, so a "Street" collider in front of an
// obstacle hides it from that sensor.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class AICharacter : public engine::Component {
public:
    static constexpr const char* kStreetTag = "Street";

    engine::Vector3 targetPosition{0};
    float stoppingDistance = 0.0f;
    engine::Vector3 desiredVelocity{0};  // output
    engine::Vector3 dir{0};              // output: unit direction to the target
    float speed = 0.0f;
    float remainingDistance = 0.0f;  // output
    bool isStopped = false;          // while set, nothing is computed and the outputs keep their values

    // Sensor origin offset: z ahead along the character's forward, y up along its up; x is not used.
    engine::Vector3 frontSensorPosition{0};
    float frontSensorAngle = 0.0f;  // degrees of the side sensors from straight ahead
    float sensorLength = 0.0f;
    bool avoiding = false;  // output
    float maxSteerAngle = 0.0f;
    float targetSteerAngle = 0.0f;  // output
    float hitDistance = 0.0f;       // output

    void SetDestination(const engine::Vector3& position) { targetPosition = position; }
    void CalculateRemainingDistance();
    void Sensors();

    void Update() override;

private:
    // Nearest hit of one sensor ray that is not on a "Street" collider; false when there is none.
    bool Sense(const engine::Vector3& origin, const engine::Vector3& direction, float& distance,
               engine::Vector3* normal) const;
};
