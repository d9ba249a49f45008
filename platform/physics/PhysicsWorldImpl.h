#pragma once
// Private to platform/physics (and its benchmark): the Bullet side of PhysicsWorld. Nothing above
// platform/ includes this header.
//
// Object model. Each enabled collider has a ColliderProxy. A collider without a body, a trigger, and a mesh
// collider each own one Bullet collision object ("standalone"); static ones sleep in Bullet's sense (their
// bounds are refreshed by hand when they move), those attached to a body follow it as kinematic objects.
// Each Rigidbody has a BodyProxy owning one btRigidBody whose compound shape holds the solid primitive
// colliders bound to it, placed relative to the body's transform and shifted so the body's origin is their
// centre of mass. Every Bullet object carries its proxy in the user pointer and the proxy's kind in the
// user index; its broadphase group is the bit set of its layers, so a layer mask filters queries without a
// lookup.
//
// Change tracking. Enables, disables and rigid-body changes mark the world dirty and are applied lazily
// (Flush) before the next query or step. Moves are reported by the transforms of the colliders and bodies
// (the world is their ITransformWatcher), so a sync (SyncAll, before each step) visits only what moved; a
// field edit anywhere (PhysicsFieldEdits) makes the next sync compare every collider and body with what was
// last handed to Bullet. Objects marked for destruction leave at the next sync while any are pending.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryBroadphase.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SteppedWorld.h"

namespace engine {

namespace physics_detail {

enum ProxyKind : int { kColliderProxy = 1, kBodyProxy = 2 };

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion ToGlm(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Bullet indexes into these arrays, so a mesh collider's triangles are copied here when its shape is built.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

// Bit for bit, so that a signed zero is not taken for the value Bullet holds.
inline bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
    return true;
}
inline bool SameBits(const btTransform& a, const btTransform& b) {
    for (int r = 0; r < 3; ++r)
        if (!SameBits(a.getBasis()[r], b.getBasis()[r])) return false;
    return SameBits(a.getOrigin(), b.getOrigin());
}

// A kinematic body's pose and the velocities Bullet derived from it when the body stood there before and after
// a step of that length.
struct KinematicRest {
    btTransform pose = btTransform::getIdentity();
    btVector3 linear{0, 0, 0}, angular{0, 0, 0};
    btScalar step = 0;
    bool known = false;

    // Would deriving the velocities now give what the body already has?
    bool Holds(const btRigidBody& b, btScalar timeStep) const {
        return known && timeStep == step && SameBits(b.getWorldTransform(), pose) &&
               SameBits(b.getInterpolationWorldTransform(), pose) && SameBits(b.getLinearVelocity(), linear) &&
               SameBits(b.getAngularVelocity(), angular) && SameBits(b.getInterpolationLinearVelocity(), linear) &&
               SameBits(b.getInterpolationAngularVelocity(), angular);
    }
    // After Bullet derived them; `before` is where the body stood at the step before.
    void Record(const btRigidBody& b, btScalar timeStep, const btTransform& before) {
        // Only velocities derived from a body that stood still hold for the next still step as well.
        known = SameBits(before, b.getWorldTransform());
        pose = b.getWorldTransform();
        linear = b.getLinearVelocity();
        angular = b.getAngularVelocity();
        step = timeStep;
    }
};

struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    uint64_t id = 0;   // new on every enable; orders events deterministically
    size_t index = 0;  // slot in PhysicsWorldImpl::colliders_
    BodyProxy* body = nullptr;
    bool pending = true;  // waiting for Flush to build its Bullet side
    bool inCompound = false;
    int childIndex = -1;
    // What Bullet was last given.
    ColliderGeometry geometry;
    Vector3 scale{1};
    int layer = 0;
    bool trigger = false;
    uint64_t transformVersion = 0;
    btTransform localPose = btTransform::getIdentity();  // compound part pose relative to the body's transform
    // Destroyed bottom-up: the object, then its shape, then the mesh the shape indexes.
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;

    uint32_t layerBit() const { return 1u << layer; }
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> bound;   // every collider attached to this body
    std::vector<ColliderProxy*> solids;  // the compound's parts, in child order
    bool inWorld = false;
    bool rebuild = true;
    btVector3 com{0, 0, 0};         // centre of mass in the transform's frame
    uint64_t transformVersion = 0;  // the transform's version when physics last read or wrote it
    uint32_t layerBits = 1;
    bool moved = false;  // a kinematic move was applied this step and must reach the transform
    // The Bullet pose last written to the transform, and the transform's version right after.
    btTransform written = btTransform::getIdentity();
    uint64_t writtenVersion = ~uint64_t{0};
    // Settings last applied.
    float mass = 1, drag = 0, angularDrag = 0, dampingStep = 0;
    bool kinematic = false, useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    btVector3 preStepVelocity{0, 0, 0};
    KinematicRest rest;
};

// One touching collider pair after a step, ordered by collider id (a < b).
struct PairRecord {
    uint64_t idA = 0, idB = 0;
    bool trigger = false;
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    uint32_t first = 0, count = 0;  // range in PhysicsWorldImpl::contacts_
};

// A contact of a pair, in the pair's a/b orientation; the normal points from b towards a.
struct ContactRecord {
    Vector3 pointA{0}, pointB{0}, normal{0};
    float distance = 0;
};

struct PhysicsEvent {
    enum Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay };
    Kind kind = TriggerEnter;
    Ref<Collider> a, b;
    uint64_t idA = 0, idB = 0;
    uint32_t first = 0, count = 0;
    Vector3 velocityA{0}, velocityB{0};
};

}  // namespace physics_detail

class PhysicsWorldImpl : private ITransformWatcher {
public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    // Registry.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);

    // Change tracking.
    void EnsureSynced() {
        if (autoSyncTransforms)
            SyncAll();
        else if (dirty_)
            Flush();
    }
    void Flush();
    void SyncAll();

    void Step(float dt);

    // Queries (see PhysicsWorld).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int mask,
                 QueryTriggerInteraction q, const Rigidbody* ignoreBody = nullptr);
    std::span<const RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                                           QueryTriggerInteraction q);
    bool ConvexCast(const btConvexShape& shape, const btQuaternion& rotation, const Vector3& start, float inflate,
                    const Vector3& direction, RaycastHit* hit, float maxDistance, int mask, QueryTriggerInteraction q);
    std::span<const RaycastHit> ConvexCastAll(const btConvexShape& shape, const btQuaternion& rotation,
                                              const Vector3& start, float inflate, const Vector3& direction,
                                              float maxDistance, int mask, QueryTriggerInteraction q,
                                              const Rigidbody* ignoreBody = nullptr);
    std::span<Collider* const> Overlap(btCollisionShape& shape, const btTransform& pose, int mask,
                                       QueryTriggerInteraction q, const Rigidbody* ignoreBody = nullptr);
    bool ComputePenetration(const Collider& a, const Vector3& posA, const Quaternion& rotA, const Collider& b,
                            const Vector3& posB, const Quaternion& rotB, Vector3* direction, float* distance);

    // Settings.
    void SetGravity(const btVector3& g);
    btVector3 gravity() const { return gravity_; }
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool IsLayerCollisionIgnored(int a, int b) const { return (ignore_[static_cast<size_t>(a)] >> b) & 1u; }
    bool queriesHitTriggers = true;
    bool queriesHitBackfaces = false;
    bool autoSyncTransforms = false;

    // Used by the components.
    physics_detail::BodyProxy* ProxyOf(const Rigidbody* rb) const { return rb->proxy_; }
    Rigidbody* AttachedBody(const Collider* c) const;
    btDiscreteDynamicsWorld& world() { return *world_; }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }

    // The collider a Bullet object stands for; `part` is the compound child index reported with a hit.
    physics_detail::ColliderProxy* Resolve(const btCollisionObject* object, int part) const;
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
    }
    // May this pair of objects touch or set off a trigger? (the broadphase filter)
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    struct PairFilter : btOverlapFilterCallback {
        const PhysicsWorldImpl* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    struct ManifoldRef {
        uint64_t idA, idB;
        bool trigger, swapped;
        physics_detail::ColliderProxy* a;
        physics_detail::ColliderProxy* b;
        const btPersistentManifold* manifold;
    };

    void OnTransformChanged(Transform& transform) override;
    void OnTransformGone(Transform& transform) override;
    void Watch(Transform* t);
    void Unwatch(Transform* t);
    void RemoveDestroyed();
    void Bind(physics_detail::ColliderProxy* cp);
    void Unbind(physics_detail::ColliderProxy* cp);
    void MarkPending(physics_detail::ColliderProxy* cp);
    bool BuildShape(physics_detail::ColliderProxy* cp);
    void RebuildBody(physics_detail::BodyProxy* bp);
    void ApplyBodySettings(physics_detail::BodyProxy* bp);
    void RemoveFromWorld(btCollisionObject* object);
    void RefreshLayers(uint32_t layerBits);
    void SyncCollider(physics_detail::ColliderProxy* cp);
    void SyncBody(physics_detail::BodyProxy* bp);
    void ApplyMoves();
    void WriteBack();
    void PurgePairs(uint64_t id);
    bool LayersAllowed(uint32_t a, uint32_t b) const;
    const btCollisionObject* SkippedBody(const Rigidbody* rb) const;
    bool ClipToWorld(const btVector3& origin, const btVector3& dir, float inflate, float maxDistance,
                     float* length) const;
    void FillHit(RaycastHit* hit, physics_detail::ColliderProxy* cp, const Vector3& point, const btVector3& normal,
                 float distance, int triangle) const;
    void SortAndDedupe(std::vector<RaycastHit>& hits) const;

    // Events (PhysicsWorldEvents.cpp).
    void GatherContacts();
    void ComputeEvents();
    void DispatchEvents();
    bool Live(const Ref<Collider>& c, uint64_t id) const;
    void Deliver(const physics_detail::PhysicsEvent& e, bool forward);

    // Bullet, in construction order (destroyed in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<physics_detail::QueryBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;

    std::vector<std::unique_ptr<physics_detail::ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<physics_detail::BodyProxy>> bodies_;
    std::vector<physics_detail::ColliderProxy*> pending_;
    bool dirty_ = false;
    uint64_t nextId_ = 0;
    // The colliders on each watched transform, the transforms changed since the last sync, and the field
    // edits seen by it.
    struct Watched {
        std::vector<physics_detail::ColliderProxy*> colliders;
        physics_detail::BodyProxy* body = nullptr;
    };
    std::unordered_map<Transform*, Watched> watched_;
    std::vector<Transform*> changed_;
    std::vector<physics_detail::ColliderProxy*> moved_;
    std::vector<physics_detail::BodyProxy*> movedBodies_;
    uint64_t seenFieldEdits_ = ~uint64_t{0};
    float syncedStep_ = 0;  // the step length the bodies' damping was last compared at
    btVector3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> ignore_{};
    float lastStep_ = 0.02f;

    // Per-step event state, reused across steps.
    std::vector<ManifoldRef> manifolds_;
    std::vector<physics_detail::PairRecord> current_, previous_;
    std::vector<physics_detail::ContactRecord> contacts_;
    std::vector<physics_detail::PhysicsEvent> events_;
    std::vector<ContactPoint> contactScratch_;

    // Query result buffers.
    std::vector<RaycastHit> hits_;
    std::vector<Collider*> overlaps_;
};

}  // namespace engine
