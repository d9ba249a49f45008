/*
 * Declares the physics calls for game components as one class of static members without state of
 * its own. Queries are grouped by shape, and within a shape by result: a bool with or without a
 * single hit, a fresh vector, or an array supplied by the caller. Layer mask and trigger rule come
 * after the shape's own arguments and have defaults. Those defaults are not uniform: casts and
 * Check calls leave out the Ignore Raycast layer, while Overlap calls include it.
 */
#pragma once
// Physics queries and settings as the game's components use them: static calls that reach the running
// engine's PhysicsWorld. The single-hit queries and the NonAlloc variants allocate nothing; the *All and
// Overlap* variants return a fresh vector.
//
// The default mask of the queries is every layer except "Ignore Raycast" (pass AllLayers to include it).
// Triggers are hit unless queriesHitTriggers is switched off or a query says otherwise.
#include <limits>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ray.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;

// Two kinds of layer argument occur here. layerMask is a bit set, while layer1 and layer2 are
// plain indices; layer 4, for example, is index 4 but mask 16.
class Physics {
public:
    // A mask, not an index: bit 2 is set, so the value is 4. Passed where an index is expected, it
    // would be read as layer 4.
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    // Every bit but bit 2, which is -5 as an int. A mask with bit 31 set is negative, so test
    // masks with & and not with > 0.
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool queriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool hit);
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);
    // Moves are otherwise picked up before the next physics step, so a query made right after
    // moving an object may still see the old pose without this call.
    static void SyncTransforms();

    // Takes two layer indices, such as LayerMask::NameToLayer() returns. The default argument
    // turns the pair's collisions off; pass false to turn them on again.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    // False for an index outside 0 to 31, so a -1 from NameToLayer() reads as "not ignored".
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The third argument tells the overloads apart: a number is a distance, a RaycastHit is an
    // output. A mask given there would convert to float and be taken as the distance, so write out
    // maxDistance before any mask.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Rely on hit only after a true result. ignoreBody comes last, so a caller who needs it must
    // also write out the distance, mask and trigger rule.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        const Rigidbody* ignoreBody = nullptr);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Writes up to results.size() hits, nearest first; returns how many were written.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The swept shape's radius is raised to at least 0.0001, so a radius of 0 still sweeps a tiny
    // sphere.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = Infinity,
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A capsule between the centres of its two end spheres, swept along direction.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                            RaycastHit& hit, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // `ignoreBody`: the colliders of this rigid body are not tested at all (a character sweeping its own
    // capsule would otherwise pay for a deep-penetration test against itself on every sweep).
    static int CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                                   std::span<RaycastHit> results, float maxDistance = Infinity,
                                   int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                   const Rigidbody* ignoreBody = nullptr);

    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The points are the centres of the end spheres, not the tips. A CapsuleCollider of height 2
    // and radius 0.5 at unit scale matches two points 1 apart, since 1 + 2 * 0.5 = 2.
    static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                 int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                      std::span<Collider*> results, int layerMask = AllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                      const Rigidbody* ignoreBody = nullptr);
    // halfExtents run from the centre to the faces: a BoxCollider of size (1, 2, 1) at unit scale
    // matches (0.5, 1, 0.5). The default orientation is no rotation, with w written first.
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Works on one pair of colliders at the poses passed in, so a planned position can be tried
    // before an object is moved there.
    static bool ComputePenetration(const Collider& colliderA, const Vector3& positionA, const Quaternion& rotationA,
                                   const Collider& colliderB, const Vector3& positionB, const Quaternion& rotationB,
                                   Vector3& direction, float& distance);
};

}  // namespace engine
