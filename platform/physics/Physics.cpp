/*
 * Forwards static calls to the running PhysicsWorld and shapes its results for the caller. Nothing
 * is stored here: settings and queries alike go through W(), and lists come back as spans. The
 * vector variants copy such a span into a fresh list, the NonAlloc ones copy what fits into the
 * caller's array through CopyInto(), and the Check ones only look whether it is empty.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

namespace engine {

namespace {
// Asks for the world on each call instead of keeping a reference, so the calls follow along when
// one engine's world is replaced by another's.
PhysicsWorld& W() {
    return PhysicsWorld::Get();
}

// Copies from the front and drops what does not fit: 5 hits into an array of 3 write 3 and return
// 3, so a return equal to the array's size may mean that more were found. An empty array gives 0.
// T is deduced from both arguments, so callers must pass real spans; for colliders, `const T`
// matches the `Collider* const` elements.
template <class T>
int CopyInto(std::span<const T> from, std::span<T> to) {
    size_t n = std::min(from.size(), to.size());
    std::copy_n(from.begin(), n, to.begin());
    return static_cast<int>(n);
}
}  // namespace

Vector3 Physics::gravity() {
    return W().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    W().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return W().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    W().SetQueriesHitTriggers(hit);
}
bool Physics::queriesHitBackfaces() {
    return W().queriesHitBackfaces();
}
void Physics::SetQueriesHitBackfaces(bool hit) {
    W().SetQueriesHitBackfaces(hit);
}
bool Physics::autoSyncTransforms() {
    return W().autoSyncTransforms();
}
void Physics::SetAutoSyncTransforms(bool sync) {
    W().SetAutoSyncTransforms(sync);
}
void Physics::SyncTransforms() {
    W().SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    W().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return W().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Null stands for the hit nobody asked for; the caller learns only yes or no.
    return W().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignoreBody) {
    return W().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers, ignoreBody);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return W().Raycast(ray.origin, ray.direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    auto hits = W().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    // The span does not own its hits, so they are copied into a list the caller may keep. The
    // braces pick the iterator-range constructor, since an iterator does not convert to a
    // RaycastHit.
    return {hits.begin(), hits.end()};
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The array's size is not passed to the world: the list is made first and cut afterwards, so a
    // smaller array does not shorten the search.
    return CopyInto(W().RaycastAll(origin, direction, maxDistance, layerMask, triggers), results);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return W().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    auto hits = W().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
    return {hits.begin(), hits.end()};
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    return CopyInto(W().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers), results);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return W().CapsuleCast(point1, point2, radius, direction, &hit, maxDistance, layerMask, triggers);
}

int Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                                 std::span<RaycastHit> results, float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers, const Rigidbody* ignoreBody) {
    // ignoreBody has to go to the world rather than be filtered out here: after the copy, the
    // body's own colliders could already have taken places in the array and pushed out others.
    return CopyInto(W().CapsuleCastAll(point1, point2, radius, direction, maxDistance, layerMask, triggers, ignoreBody),
                    results);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    auto found = W().OverlapSphere(position, radius, layerMask, triggers);
    // The list holds plain pointers and does not keep the colliders alive, so it should not be
    // stored beyond their lifetime.
    return {found.begin(), found.end()};
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return CopyInto(W().OverlapSphere(position, radius, layerMask, triggers), results);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers) {
    auto found = W().OverlapCapsule(point0, point1, radius, layerMask, triggers);
    return {found.begin(), found.end()};
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Collider*> results, int layerMask, QueryTriggerInteraction triggers,
                                    const Rigidbody* ignoreBody) {
    return CopyInto(W().OverlapCapsule(point0, point1, radius, layerMask, triggers, ignoreBody), results);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    auto found = W().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
    return {found.begin(), found.end()};
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Runs the same overlap query as OverlapSphere() and keeps only whether anything was found.
    // The default masks differ, though: with no mask given, a collider on layer 2 can turn up in
    // OverlapSphere() but not here.
    return !W().OverlapSphere(position, radius, layerMask, triggers).empty();
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction triggers) {
    // The two points are the centres of the end spheres: start (0, 0.5, 0), end (0, 1.5, 0) and
    // radius 0.5 test a capsule from y = 0 to y = 2.
    return !W().OverlapCapsule(start, end, radius, layerMask, triggers).empty();
}

bool Physics::ComputePenetration(const Collider& colliderA, const Vector3& positionA, const Quaternion& rotationA,
                                 const Collider& colliderB, const Vector3& positionB, const Quaternion& rotationB,
                                 Vector3& direction, float& distance) {
    return W().ComputePenetration(colliderA, positionA, rotationA, colliderB, positionB, rotationB, &direction,
                                  &distance);
}

}  // namespace engine
