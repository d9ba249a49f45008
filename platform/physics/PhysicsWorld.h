#pragma once
// The per-engine physics service, on Bullet. It owns the collision world, keeps one physics object per
// enabled collider (or one rigid body per Rigidbody with its solid colliders as parts), steps the simulation
// by exactly one fixed step in each engine physics step, and afterwards reports trigger and collision
// events to the components of both objects.
//
// Event rule (as in the engine the game was written for): a pair produces events only if at least one of
// the two colliders has a Rigidbody (kinematic or not) — a trigger volume without a body fires for the
// player's kinematic capsule, never for the walls it overlaps; solid contacts need a dynamic body on one
// side. The layer ignore matrix filters both contacts and trigger events; it never filters queries.
//
// Queries read the world as of the last step plus any colliders enabled since (so a scene can be queried
// right after it is built). Transform moves between steps are seen after SyncTransforms(), or at every
// query when autoSyncTransforms is set (that costs a pass over all colliders per query). The query
// functions here are the allocation-free layer under the Physics facade: results of the many-hit queries
// are views into buffers of this world, valid until its next query.
#include <memory>
#include <span>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorldImpl;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class PhysicsWorld final : public IEngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, made on first use.
    static PhysicsWorld& Get();
    // The running engine's world, or null while none has been made.
    static PhysicsWorld* Current();

    void OnPhysicsStep(float stepSeconds) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    // Whether queries hit trigger colliders unless they say otherwise (default true).
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    // Whether rays hit mesh triangles from behind (default false).
    bool queriesHitBackfaces() const;
    void SetQueriesHitBackfaces(bool hit);
    // Whether every query first applies pending transform moves (default false).
    bool autoSyncTransforms() const;
    void SetAutoSyncTransforms(bool sync);

    // Layer pairs whose colliders neither touch nor set off triggers. Indices outside 0..31 are refused
    // with a log line.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // Applies every transform move and field edit made since the last step.
    void SyncTransforms();

    // Nearest hit along the ray within maxDistance (infinity allowed), among colliders whose layer is in
    // layerMask. Rays starting inside a collider do not hit it. `ignoreBody`: skip this body's colliders entirely
    // (a body probing from inside itself is spared testing its own shapes).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, const Rigidbody* ignoreBody = nullptr);
    // One hit per collider, nearest first.
    std::span<const RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers);
    // Sweeps; colliders the shape overlaps at its start are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers);
    std::span<const RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                     RaycastHit* hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    // `ignoreBody`: skip this body's colliders entirely.
    std::span<const RaycastHit> CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                               const Vector3& direction, float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers, const Rigidbody* ignoreBody = nullptr);
    // Colliders overlapping (or touching) the shape, each once; `ignoreBody` as for the sweeps.
    std::span<Collider* const> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                             QueryTriggerInteraction triggers);
    std::span<Collider* const> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask,
                                              QueryTriggerInteraction triggers, const Rigidbody* ignoreBody = nullptr);
    std::span<Collider* const> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                          const Quaternion& orientation, int layerMask,
                                          QueryTriggerInteraction triggers);
    // How far and along which direction colliderA, placed at (positionA, rotationA), must move to stop
    // overlapping colliderB placed at (positionB, rotationB). False when they do not overlap.
    bool ComputePenetration(const Collider& colliderA, const Vector3& positionA, const Quaternion& rotationA,
                            const Collider& colliderB, const Vector3& positionB, const Quaternion& rotationB,
                            Vector3* direction, float* distance);

    // Diagnostics: physics objects in the Bullet world, registered colliders and bodies.
    int collisionObjectCount() const;
    int colliderCount() const;
    int rigidbodyCount() const;

    // Registration, from the components' enable and disable callbacks.
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);

    PhysicsWorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
