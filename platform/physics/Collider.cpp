/*
 * Ties a collider's enable, disable and destroy events to the physics world's registry and works
 * out world boxes for primitive shapes. Joining goes through PhysicsWorld::Get(), while leaving
 * and body lookups ask Current() and skip the work when it gives null, so teardown does not need a
 * world that still exists.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

Collider::~Collider() {
    if (proxy_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (proxy_ && !proxy_->pending) return proxy_->body ? proxy_->body->rb : nullptr;
    if (PhysicsWorld* w = PhysicsWorld::Current()) return w->impl().AttachedBody(this);
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return {};
    return PrimitiveBounds(geometry());
}

Bounds Collider::PrimitiveBounds(const ColliderGeometry& g) const {
    const Transform* t = transform();
    Vector3 s = glm::abs(t->lossyScale());
    glm::mat3 r = glm::mat3_cast(t->rotation());
    Vector3 c = t->TransformPoint(g.center);
    // The world extent of a local box is |R| applied to its half sizes.
    auto rotatedExtent = [&](const Vector3& half) {
        Vector3 e(0);
        // Half sizes (1, 1, 1) turned 45 degrees about Y give 0.707 + 0.707 = 1.414 along X and Z,
        // and 1 along Y.
        for (int col = 0; col < 3; ++col) e += glm::abs(r[col]) * half[col];
        return e;
    };
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            return Bounds(c, 2.0f * rotatedExtent(glm::abs(g.size) * s * 0.5f));
        case ColliderGeometry::Kind::Sphere: {
            float radius = std::fabs(g.radius) * std::max({s.x, s.y, s.z});
            return Bounds(c, Vector3(2.0f * radius));
        }
        case ColliderGeometry::Kind::Capsule: {
            int axis = g.direction >= 0 && g.direction <= 2 ? g.direction : 1;
            float radius = std::fabs(g.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            // Height 2 and radius 0.5 at scale 1 leave 0.5 from the centre to each cap centre.
            // Height 0.6 would give -0.2, which is clamped to 0 and leaves a sphere.
            float half = std::max(0.0f, std::fabs(g.height) * s[axis] * 0.5f - radius);
            Vector3 e = glm::abs(r[axis]) * half + Vector3(radius);
            return Bounds(c, 2.0f * e);
        }
        // ColliderGeometry carries no mesh vertices, so a mesh gets a zero-size box here;
        // MeshCollider overrides bounds() for that reason.
        case ColliderGeometry::Kind::Mesh:
            break;
    }
    return Bounds(c, Vector3(0));
}

}  // namespace engine
