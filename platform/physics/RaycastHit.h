#pragma once
// What a ray, sphere or capsule cast reports about one hit. The pointers are the hit's at the time of the
// query: read them at once and keep a Ref<> if anything must outlive the frame.
#include "platform/engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    Transform* transform = nullptr;  // the body's transform when there is one, else the collider's
    Vector3 point{0};                // world point of first contact
    Vector3 normal{0};               // surface normal there, facing the caster
    float distance = 0;              // how far the ray (or the cast shape) travelled
    int triangleIndex = -1;          // the hit triangle of a MeshCollider, else -1
};

}  // namespace engine
