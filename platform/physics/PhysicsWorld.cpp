/*
 * Keeps Bullet behind plain engine types: settings, steps and queries are passed on to impl_, with
 * spheres, boxes and capsules first built as short-lived Bullet shapes. Capsules given by two
 * points go through FrameOf(), which works out the centre, length and rotation Bullet needs. The
 * constructor publishes the world in g_world and the destructor withdraws it, which is how static
 * callers reach it. Query lists are returned as spans, so a caller copies what it wants to keep.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {
// Only one engine runs at a time, and its world is made and destroyed with it; the queries of the facade
// find the world here without a service lookup.
PhysicsWorld* g_world = nullptr;
}  // namespace

// impl_ is built before the body runs, so a world found through g_world already has its
// implementation.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {
    g_world = this;
}

PhysicsWorld::~PhysicsWorld() {
    impl_.reset();
    // Clears only its own entry: if another world was made before this one is destroyed, g_world
    // already names that one and must stay.
    if (g_world == this) g_world = nullptr;
}

// Usually a single pointer test. With no world yet, the engine's service lookup supplies one; the
// constructor of a world made there sets g_world, so later calls take the short way.
PhysicsWorld& PhysicsWorld::Get() {
    if (g_world) return *g_world;
    return *Engine::Current().GetOrAddService<PhysicsWorld>();
}

// Unlike Get(), this never asks the engine for a world; it returns null while there is none, so
// callers must check.
PhysicsWorld* PhysicsWorld::Current() {
    return g_world;
}

void PhysicsWorld::OnPhysicsStep(float stepSeconds) {
    impl_->Step(stepSeconds);
}

Vector3 PhysicsWorld::gravity() const {
    return physics_detail::ToGlm(impl_->gravity());
}
void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->SetGravity(physics_detail::ToBt(g));
}
bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}
bool PhysicsWorld::queriesHitBackfaces() const {
    return impl_->queriesHitBackfaces;
}
void PhysicsWorld::SetQueriesHitBackfaces(bool hit) {
    impl_->queriesHitBackfaces = hit;
}
bool PhysicsWorld::autoSyncTransforms() const {
    return impl_->autoSyncTransforms;
}
// Only stores the flag; the setter itself does not sync anything.
void PhysicsWorld::SetAutoSyncTransforms(bool sync) {
    impl_->autoSyncTransforms = sync;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    impl_->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // Indices out of range are answered here and do not reach impl_: 31 passes, while -1 and 32
    // give false, the same answer as for a pair that does collide.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
    return impl_->IsLayerCollisionIgnored(layer1, layer2);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncAll();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignoreBody) {
    return impl_->Raycast(origin, direction, hit, maxDistance, layerMask, triggers, ignoreBody);
}

std::span<const RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                     int layerMask, QueryTriggerInteraction triggers) {
    return impl_->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The floor keeps a zero or negative radius from making a degenerate shape: 0 becomes 0.0001.
    // The shape lives on this stack frame, so nothing may hold on to it after the call.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return impl_->ConvexCast(sphere, btQuaternion::getIdentity(), origin, radius, direction, hit, maxDistance,
                             layerMask, triggers);
}

std::span<const RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                        float maxDistance, int layerMask,
                                                        QueryTriggerInteraction triggers) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return impl_->ConvexCastAll(sphere, btQuaternion::getIdentity(), origin, radius, direction, maxDistance, layerMask,
                                triggers);
}

namespace {
// A Y-up capsule turned onto the segment point1-point2, centred between them.
struct CapsuleFrame {
    // Stays the identity when the two points coincide: the capsule is then a sphere, and no turn
    // would change it.
    btQuaternion rotation = btQuaternion::getIdentity();
    Vector3 center{0};
    // Distance between the cap centres, caps not included, which is the height btCapsuleShape
    // expects; the full length is segment + 2 * radius.
    float segment = 0;
};
// For p1 (0, 1, 0) and p2 (0, 3, 0) this gives segment 2, centre (0, 2, 0) and no rotation; with
// p2 at (2, 1, 0) the centre is (1, 1, 0) and Y is turned onto X.
CapsuleFrame FrameOf(const Vector3& p1, const Vector3& p2) {
    CapsuleFrame f;
    Vector3 axis = p2 - p1;
    f.segment = glm::length(axis);
    f.center = (p1 + p2) * 0.5f;
    // Points this close give no usable direction, and dividing by their distance could produce
    // infinities or NaN.
    if (f.segment > 1e-6f) {
        btVector3 to = physics_detail::ToBt(axis / f.segment);
        btVector3 up(0, 1, 0);
        // For an axis pointing straight down, the shortest arc from up has no single turning axis,
        // so a half turn about X is used, which takes (0, 1, 0) to (0, -1, 0). The limit treats
        // directions within about 0.8 degrees of down as exactly down.
        f.rotation = to.dot(up) < -0.9999f ? btQuaternion(btVector3(1, 0, 0), SIMD_PI) : shortestArcQuat(up, to);
    }
    return f;
}
}  // namespace

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                               RaycastHit* hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    CapsuleFrame f = FrameOf(point1, point2);
    btCapsuleShape capsule(std::max(radius, 1e-4f), f.segment);
    // The fourth argument is the distance from the capsule's centre to its tips: radius 0.5 and
    // segment 1 give 1.
    return impl_->ConvexCast(capsule, f.rotation, f.center, radius + f.segment * 0.5f, direction, hit, maxDistance,
                             layerMask, triggers);
}

std::span<const RaycastHit> PhysicsWorld::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                         const Vector3& direction, float maxDistance, int layerMask,
                                                         QueryTriggerInteraction triggers,
                                                         const Rigidbody* ignoreBody) {
    CapsuleFrame f = FrameOf(point1, point2);
    btCapsuleShape capsule(std::max(radius, 1e-4f), f.segment);
    return impl_->ConvexCastAll(capsule, f.rotation, f.center, radius + f.segment * 0.5f, direction, maxDistance,
                                layerMask, triggers, ignoreBody);
}

std::span<Collider* const> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                       QueryTriggerInteraction triggers) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return impl_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), physics_detail::ToBt(center)), layerMask,
                          triggers);
}

std::span<Collider* const> PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                        int layerMask, QueryTriggerInteraction triggers,
                                                        const Rigidbody* ignoreBody) {
    CapsuleFrame f = FrameOf(point0, point1);
    btCapsuleShape capsule(std::max(radius, 1e-4f), f.segment);
    return impl_->Overlap(capsule, btTransform(f.rotation, physics_detail::ToBt(f.center)), layerMask, triggers,
                          ignoreBody);
}

std::span<Collider* const> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                    const Quaternion& orientation, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    // abs() lets negative half extents count by their size, and the floor gives a flat box some
    // thickness: (1, 0, -2) becomes (1, 0.0001, 2).
    btBoxShape box(physics_detail::ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
    // Bullet gives convex shapes a collision margin by default; it is set to zero here so that the
    // box has no rounded border.
    box.setMargin(0);
    // Normalised first because Bullet expects a unit quaternion for a rotation, and one built up
    // from many products can drift away from length 1.
    return impl_->Overlap(box,
                          btTransform(physics_detail::ToBt(glm::normalize(orientation)), physics_detail::ToBt(center)),
                          layerMask, triggers);
}

bool PhysicsWorld::ComputePenetration(const Collider& colliderA, const Vector3& positionA, const Quaternion& rotationA,
                                      const Collider& colliderB, const Vector3& positionB, const Quaternion& rotationB,
                                      Vector3* direction, float* distance) {
    return impl_->ComputePenetration(colliderA, positionA, rotationA, colliderB, positionB, rotationB, direction,
                                     distance);
}

int PhysicsWorld::collisionObjectCount() const {
    // Counts Bullet's objects, not components: the solid primitives of one body move as a single
    // shape, so this can differ from colliderCount().
    return impl_->world().getNumCollisionObjects();
}
int PhysicsWorld::colliderCount() const {
    return impl_->colliderCount();
}
int PhysicsWorld::rigidbodyCount() const {
    return impl_->bodyCount();
}

// The pointer's static type picks the overload, so colliders and bodies reach separate lists of
// calls in impl_; the same holds for Unregister().
void PhysicsWorld::Register(Collider* collider) {
    impl_->AddCollider(collider);
}
void PhysicsWorld::Unregister(Collider* collider) {
    impl_->RemoveCollider(collider);
}
void PhysicsWorld::Register(Rigidbody* body) {
    impl_->AddBody(body);
}
void PhysicsWorld::Unregister(Rigidbody* body) {
    impl_->RemoveBody(body);
}

}  // namespace engine
