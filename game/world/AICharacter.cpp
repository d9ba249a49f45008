/*
 * Works in two passes per frame whose order matters. The first aims desiredVelocity straight at
 * the target, and the second replaces its x component when a ray finds an obstacle, so running
 * them the other way round would erase the avoidance. The results stay in public fields for
 * whoever drives the character, and while isStopped is set both passes are skipped.
 */
#include "game/world/AICharacter.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void AICharacter::Update() {
    if (isStopped) return;
    CalculateRemainingDistance();
    Sensors();
}

void AICharacter::CalculateRemainingDistance() {
    const engine::Vector3 position = transform()->position();
    remainingDistance = engine::Vec::Distance(position, targetPosition);
    dir = engine::Vec::Normalized(targetPosition - position);
    desiredVelocity = dir * speed;
}

bool AICharacter::Sense(const engine::Vector3& origin, const engine::Vector3& direction, float& distance,
                        engine::Vector3* normal) const {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, sensorLength)) return false;
    if (hit.collider && hit.collider->CompareTag(kStreetTag)) return false;
    distance = hit.distance;
    if (normal) *normal = hit.normal;
    return true;
}

void AICharacter::Sensors() {
    engine::Transform* self = transform();
    const engine::Vector3 forward = self->forward();
    const engine::Vector3 up = self->up();
    const engine::Vector3 origin = self->position() + forward * frontSensorPosition.z + up * frontSensorPosition.y;

    avoiding = false;
    float multiplier = 0.0f;
    float distance = 0.0f;

    // A positive angle about up turns forward towards the character's right.
    if (Sense(origin, engine::Quat::AngleAxis(frontSensorAngle, up) * forward, distance, nullptr)) {
        avoiding = true;
        hitDistance = distance;
        // The side results are summed as weights: right alone gives -0.5, left alone 0.5, both
        // together 0. With a maxSteerAngle of 30, an obstacle on the right therefore yields -15.
        multiplier = -0.5f;
    }
    if (Sense(origin, engine::Quat::AngleAxis(-frontSensorAngle, up) * forward, distance, nullptr)) {
        avoiding = true;
        hitDistance = distance;
        multiplier += 0.5f;
    }
    // Both sides blocked cancels out; then the centre sensor decides which way round.
    engine::Vector3 normal{0};
    // A zero sum also arises when neither side saw anything, so an obstacle dead ahead is still
    // noticed. It steers with full weight, twice that of a side sensor.
    if (multiplier == 0.0f && Sense(origin, forward, distance, &normal)) {
        avoiding = true;
        hitDistance = distance;
        multiplier = normal.x < 0.0f ? -1.0f : 1.0f;
    }

    if (avoiding) {
        targetSteerAngle = multiplier * maxSteerAngle;
        desiredVelocity.x = targetSteerAngle;
    } else {
        targetSteerAngle = 0.0f;
        hitDistance = 0.0f;
    }
}
