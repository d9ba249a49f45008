#pragma once
// Small builders and a contact journal for the physics tests: objects with one collider placed in the
// world, and a component that writes every trigger and collision callback it gets.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/Journal.h"

namespace physicstest {

using namespace engine;

inline BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size = Vec::one, int layer = 0,
                        bool trigger = false) {
    auto* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition(position);
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

inline SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius = 0.5f, int layer = 0,
                              bool trigger = false) {
    auto* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition(position);
    auto* c = go->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
}

inline Rigidbody* Body(Collider* c, bool kinematic, bool gravity = true) {
    auto* rb = c->gameObject()->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return rb;
}

// Writes "<own object> <event> <other object>" for each callback.
class ContactLog : public Component {
public:
    Journal* journal = nullptr;
    // Copies of the first and the latest collision report (their contact views are not kept).
    Collision entered, last;
    std::vector<ContactPoint> enteredContacts, lastContacts;
    void Note(const char* what, Collider& other) {
        if (journal) journal->lines.push_back(gameObject()->name + " " + what + " " + other.gameObject()->name);
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(Collision& c) override {
        if (!entered.collider) {
            entered = c;
            enteredContacts.assign(c.contacts.begin(), c.contacts.end());
            entered.contacts = {};
        }
        Keep(c);
        Note("hit", *c.collider);
    }
    void OnCollisionStay(Collision& c) override {
        Keep(c);
        Note("stay", *c.collider);
    }
    void Keep(Collision& c) {
        last = c;
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
        last.contacts = {};
    }
};

inline ContactLog* Listen(Component* on, Journal* j) {
    auto* log = on->gameObject()->AddComponent<ContactLog>();
    log->journal = j;
    return log;
}

// Moves its kinematic body by `step` in every physics step, through the body or through the transform.
class Mover : public Component {
public:
    Vector3 step{0};
    bool viaTransform = false;
    void FixedUpdate() override {
        if (viaTransform) {
            transform()->SetPosition(transform()->position() + step);
            return;
        }
        auto* rb = GetComponent<Rigidbody>();
        rb->MovePosition(rb->position() + step);
    }
};

}  // namespace physicstest
