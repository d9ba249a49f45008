/*
 * Routes a body's state to one of two places. While proxy_ is null, velocities, forces and torques
 * collect in the component's own fields; once it is set, they are read from and applied to the
 * Bullet body. Enabling registers the component with the physics world, and disabling or
 * destroying it takes it out again. Pose getters use Bullet's pose while it is current and the
 * transform otherwise.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

// A body still registered must leave the world before its memory goes, or the world would keep a
// dangling pointer. The world itself may already be gone.
Rigidbody::~Rigidbody() {
    if (proxy_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Register(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(this);
}

// Changes just the rotation bits: clearing them from FreezeAll (126) leaves 14, which is
// FreezePosition.
void Rigidbody::SetFreezeRotation(bool freeze) {
    constraints = freeze ? constraints | RigidbodyConstraints::FreezeRotation
                         : constraints & ~RigidbodyConstraints::FreezeRotation;
}

Vector3 Rigidbody::velocity() const {
    return proxy_ ? ToGlm(proxy_->body->getLinearVelocity()) : velocity_;
}

// The field is written in every case, but a registered kinematic body keeps its Bullet velocity,
// and velocity() reports that one. The linear factor scales the axes, so a factor of 0 blocks
// motion along its axis.
void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (proxy_ && !isKinematic) proxy_->body->setLinearVelocity(ToBt(v) * proxy_->body->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    return proxy_ ? ToGlm(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (proxy_ && !isKinematic) proxy_->body->setAngularVelocity(ToBt(w) * proxy_->body->getAngularFactor());
}

namespace {
// Physics' pose is the body's while it is in the world and its transform has not been moved since.
bool PhysicsPoseCurrent(const physics_detail::BodyProxy* bp) {
    return bp && bp->inWorld && !bp->rebuild && bp->transform->version() == bp->transformVersion;
}
}  // namespace

Vector3 Rigidbody::position() const {
    if (!PhysicsPoseCurrent(proxy_)) return transform()->position();
    const btTransform& w = proxy_->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated offset is taken off again: origin (0,
    // 5, 0) with com (0, 1, 0) and no rotation gives (0, 4, 0).
    return ToGlm(w.getOrigin() - quatRotate(w.getRotation(), proxy_->com));
}

Quaternion Rigidbody::rotation() const {
    if (!PhysicsPoseCurrent(proxy_)) return transform()->rotation();
    return ToGlm(proxy_->body->getWorldTransform().getRotation());
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!PhysicsPoseCurrent(proxy_)) return transform()->position();
    return ToGlm(proxy_->body->getCenterOfMassPosition());
}

// Records a request and moves nothing yet; a later call replaces an earlier one.
void Rigidbody::MovePosition(const Vector3& p) {
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    moveRotation_ = q;
    hasMoveRotation_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    // A zero or negative mass is replaced by a tiny one so that the divisions below stay finite.
    float m = mass > 0 ? mass : 1e-7f;
    // Before registration, forces add up and velocity changes go into velocity_. At mass 2, an
    // Acceleration of 3 adds a force of 6 and an Impulse of 10 adds a velocity of 5.
    if (!proxy_) {
        switch (mode) {
            case ForceMode::Force:
                pendingForce_ += force;
                break;
            case ForceMode::Acceleration:
                pendingForce_ += force * m;
                break;
            case ForceMode::Impulse:
                velocity_ += force / m;
                break;
            case ForceMode::VelocityChange:
                velocity_ += force;
                break;
        }
        return;
    }
    btRigidBody* b = proxy_->body.get();
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            // Divides by the mass field, not by the inverse mass Bullet holds.
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(force / m) * b->getLinearFactor());
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(force) * b->getLinearFactor());
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic) return;
    if (!proxy_) {
        if (mode == ForceMode::VelocityChange)
            angularVelocity_ += torque;
        else
            pendingTorque_ += torque;  // impulses and accelerations before registration act as torques
        return;
    }
    btRigidBody* b = proxy_->body.get();
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration: {
            // Torque is inertia times angular acceleration, and Bullet stores the inverse inertia,
            // so it is inverted back. A zero determinant has no inverse, and then no torque is
            // applied.
            btMatrix3x3 inv = b->getInvInertiaTensorWorld();
            if (inv.determinant() != 0) b->applyTorque(inv.inverse() * ToBt(torque));
            break;
        }
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque) * b->getAngularFactor());
            break;
    }
}

}  // namespace engine
