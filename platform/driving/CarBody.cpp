/*
 * Gives a car a kinematic capsule body, reusing the components it has and adding those it lacks.
 */
#include "platform/driving/CarBody.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

CapsuleCollider* FitCarBody(GameObject* car, CapsuleCollider* capsule, float radius, float length, float rideHeight) {
    if (!capsule) capsule = car->GetComponent<CapsuleCollider>();
    if (!capsule) capsule = car->AddComponent<CapsuleCollider>();
    capsule->direction = 2;
    capsule->radius = radius;
    capsule->height = std::max(length, 2.0f * radius);
    // The radius is added so that the underside, not the centre, rides at rideHeight: 0.5 and 0.2
    // give 0.7.
    capsule->center = Vector3(0, radius + rideHeight, 0);
    Rigidbody* body = car->GetComponent<Rigidbody>();
    if (!body) body = car->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return capsule;
}

}  // namespace engine
