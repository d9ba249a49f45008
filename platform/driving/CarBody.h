#pragma once
// The body both vehicles of the travel stage drive with (the player's car and the traffic): a capsule along
// the car's length, riding above the road, on a kinematic rigidbody that the car moves itself. Found on the
// object or added, and sized from the car's settings on Awake.
#include "platform/physics/CapsuleCollider.h"

namespace engine {

class GameObject;

// The capsule: `capsule` when given, else the object's own, else a new one.
CapsuleCollider* FitCarBody(GameObject* car, CapsuleCollider* capsule, float radius, float length, float rideHeight);

}  // namespace engine
