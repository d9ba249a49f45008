#pragma once
// The contact report that OnCollisionEnter / OnCollisionStay receive, seen from the receiving object: the
// collider, body and object it touches, their relative velocity and the contact points. The contact list
// is a view into the physics world's buffer and is valid only during the callback.
#include <span>

#include "platform/engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};     // points from the other collider towards this one
    float separation = 0;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    Transform* transform = nullptr;    // the other body's transform, else the other collider's
    GameObject* gameObject = nullptr;  // the other collider's object
    Vector3 relativeVelocity{0};       // other velocity minus this velocity, before the step resolved them
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
