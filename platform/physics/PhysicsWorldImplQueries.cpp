// Ray casts, sweeps, overlap tests and penetration depth of PhysicsWorldImpl. The Bullet result callbacks
// filter by layer mask in needsCollision (the broadphase group of every object is its layer bit set), skip
// triggers when asked, and resolve the collider behind a hit; nothing here allocates except the growing
// result buffers of the many-hit queries.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// The group test passes on one shared bit: group 0b0110 with mask 0b0010 gives 0b0010, so the
// object goes on to the exact test. For a body whose parts sit on different layers this is just a
// coarse filter, and the callbacks check the resolved part again. An object without contact
// response counts as a trigger here. The cast relies on the Bullet collision world storing a
// btCollisionObject as each proxy's client.
bool Accepts(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
    if (triggers) return true;
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
}

// Bullet reports a shape that starts inside (or within a millimetre of) a collider either not at all or at
// fraction 0, depending on margins; casts never report such colliders, so the answer does not depend on it.
bool StartsInside(btScalar fraction) {
    return fraction <= btScalar(0);
}

// Bullet passes no shape info for a plain convex shape, which becomes -1. For a compound it puts
// the child index in the same field that holds the triangle index of a mesh, so the number alone
// does not tell which of the two it is.
int PartOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Bullet's ray tests and sweeps stop within a centimetre of the surface, never further out; farther than that
// beyond a collider's bounds nothing cast at it can hit it.
constexpr btScalar kHitTolerance = 0.05f;

// Where a cast from `from` along `delta`, of a shape reaching `inflate` round its centre, could first touch
// the collider behind `proxy`, as a fraction of the cast (0 when it starts that close). The bounds are taken
// from where the collider stands now: the broadphase's can lag behind a body the last step moved.
btScalar EntryFraction(const btVector3& from, const btVector3& delta, btScalar inflate,
                       const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    const btVector3 pad(inflate, inflate, inflate);
    lo -= pad;
    hi += pad;
    btScalar enter = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (delta[axis] == btScalar(0)) continue;
        btScalar t1 = (lo[axis] - from[axis]) / delta[axis], t2 = (hi[axis] - from[axis]) / delta[axis];
        enter = std::max(enter, std::min(t1, t2));
    }
    return enter;
}

// How far `point` lies outside a box, sphere or capsule, margins included; for a body of several parts, how
// far outside the farthest part (a cast from inside one part can still hit another); infinity for shapes it
// cannot tell.
btScalar OutsideBy(const btCollisionShape* shape, const btTransform& pose, const btVector3& point) {
    const btVector3 p = pose.invXform(point);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btVector3 out(std::max(std::fabs(p.x()) - h.x(), btScalar(0)),
                                std::max(std::fabs(p.y()) - h.y(), btScalar(0)),
                                std::max(std::fabs(p.z()) - h.z(), btScalar(0)));
            return out.length();
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return p.length() - static_cast<const btSphereShape*>(shape)->getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const int axis = capsule->getUpAxis();
            btVector3 onSegment(0, 0, 0);
            onSegment[axis] = std::clamp(p[axis], -capsule->getHalfHeight(), capsule->getHalfHeight());
            return (p - onSegment).length() - capsule->getRadius();
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            btScalar farthest = -SIMD_INFINITY;
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                farthest = std::max(
                    farthest, OutsideBy(compound->getChildShape(i), pose * compound->getChildTransform(i), point));
            return farthest;
        }
        default:
            return SIMD_INFINITY;
    }
}

// Whether a sphere of `radius` at `centre` (a ray's start for radius 0) starts well inside the collider
// behind `proxy`: Bullet reports such a collider at fraction 0 or not at all, and casts never report it, so
// it need not be cast against.
bool SphereStartsIn(const btBroadphaseProxy* proxy, const btVector3& centre, btScalar radius) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return OutsideBy(object->getCollisionShape(), object->getWorldTransform(), centre) < radius - kHitTolerance;
}

// The radius of a swept sphere; 0 for other shapes.
btScalar SphereRadius(const btConvexShape& shape) {
    return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE ? static_cast<const btSphereShape&>(shape).getRadius() : 0;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    const PhysicsWorldImpl* world;
    uint32_t mask;
    bool triggers;
    const btCollisionObject* skip = nullptr;
    ColliderProxy* hit = nullptr;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    btVector3 from{0, 0, 0}, delta{0, 0, 0};
    btScalar tolerance = 0;  // kHitTolerance as a fraction of the ray

    ClosestRay(const PhysicsWorldImpl* w, uint32_t m, bool t) : world(w), mask(m), triggers(t) {}
    void Along(const btVector3& start, const btVector3& dir, btScalar length) {
        from = start;
        delta = dir * length;
        tolerance = kHitTolerance / length;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == skip || !Accepts(proxy, mask, triggers)) return false;
        // Bullet visits the colliders along a ray in no particular order and tests each in full; one that
        // starts beyond the nearest hit so far cannot come nearer.
        if (hasHit() && EntryFraction(from, delta, 0, proxy) > m_closestHitFraction + tolerance) return false;
        return !SphereStartsIn(proxy, from, 0);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (StartsInside(r.m_hitFraction)) return m_closestHitFraction;
        int part = PartOf(r.m_localShapeInfo);
        ColliderProxy* cp = world->Resolve(r.m_collisionObject, part);
        // A body's parts may sit on different layers than the body as a whole.
        if (!cp || !(cp->layerBit() & mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = cp;
        triangle = cp->mesh ? part : -1;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Every hit along the way; the caller keeps the nearest per collider.
struct AllRay : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderProxy* cp;
        btScalar fraction;
        btVector3 normal;
        int triangle;
    };
    const PhysicsWorldImpl* world;
    uint32_t mask;
    bool triggers;
    std::vector<Hit>* out;

    AllRay(const PhysicsWorldImpl* w, uint32_t m, bool t, std::vector<Hit>* o)
        : world(w), mask(m), triggers(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
    // Stores the hit but leaves m_closestHitFraction at its initial 1, so Bullet does not prune
    // what lies behind. A mesh crossed several times can therefore add several entries for one
    // collider, which SortAndDedupe later reduces to the nearest.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (StartsInside(r.m_hitFraction)) return m_closestHitFraction;
        int part = PartOf(r.m_localShapeInfo);
        ColliderProxy* cp = world->Resolve(r.m_collisionObject, part);
        if (!cp || !(cp->layerBit() & mask)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out->push_back({cp, r.m_hitFraction, n, cp->mesh ? part : -1});
        return m_closestHitFraction;
    }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorldImpl* world;
    uint32_t mask;
    bool triggers;
    ColliderProxy* hit = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    int triangle = -1;
    btVector3 from{0, 0, 0}, delta{0, 0, 0};
    btScalar reach = 0;      // of the swept shape round its centre
    btScalar tolerance = 0;  // kHitTolerance as a fraction of the sweep
    btScalar sphere = 0;     // the swept sphere's radius; 0 for other shapes

    ClosestSweep(const PhysicsWorldImpl* w, uint32_t m, bool t) : world(w), mask(m), triggers(t) {}
    void Along(const btVector3& start, const btVector3& dir, btScalar length, btScalar inflate) {
        from = start;
        delta = dir * length;
        reach = inflate;
        tolerance = kHitTolerance / length;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Accepts(proxy, mask, triggers)) return false;
        // As for rays: a collider the shape cannot reach before the nearest hit so far is not swept against.
        if (hasHit() && EntryFraction(from, delta, reach, proxy) > m_closestHitFraction + tolerance) return false;
        return !SphereStartsIn(proxy, from, sphere);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (StartsInside(r.m_hitFraction)) return m_closestHitFraction;
        int part = PartOf(r.m_localShapeInfo);
        ColliderProxy* cp = world->Resolve(r.m_hitCollisionObject, part);
        if (!cp || !(cp->layerBit() & mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = cp;
        triangle = cp->mesh ? part : -1;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // Bullet reports the world point under this name
        return r.m_hitFraction;
    }
};

struct AllSweep : btCollisionWorld::ConvexResultCallback {
    struct Hit {
        ColliderProxy* cp;
        btScalar fraction;
        btVector3 normal, point;
        int triangle;
    };
    const PhysicsWorldImpl* world;
    uint32_t mask;
    bool triggers;
    std::vector<Hit>* out;
    const btCollisionObject* skip = nullptr;
    btVector3 from{0, 0, 0};
    btScalar sphere = 0;  // the swept sphere's radius; 0 for other shapes

    AllSweep(const PhysicsWorldImpl* w, uint32_t m, bool t, std::vector<Hit>* o)
        : world(w), mask(m), triggers(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != skip && Accepts(proxy, mask, triggers) && !SphereStartsIn(proxy, from, sphere);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (StartsInside(r.m_hitFraction)) return m_closestHitFraction;
        int part = PartOf(r.m_localShapeInfo);
        ColliderProxy* cp = world->Resolve(r.m_hitCollisionObject, part);
        if (!cp || !(cp->layerBit() & mask)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out->push_back({cp, r.m_hitFraction, n, r.m_hitPointLocal, cp->mesh ? part : -1});
        return m_closestHitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsWorldImpl* world;
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*>* out;
    // Borrowed pointer, compared by address. Null excludes nothing, since a proxy in the collision
    // world carries its object.
    const btCollisionObject* skip = nullptr;

    OverlapCollector(const PhysicsWorldImpl* w, const btCollisionObject* p, uint32_t m, bool t,
                     std::vector<Collider*>* o)
        : world(w), probe(p), mask(m), triggers(t), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != skip && Accepts(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderProxy* c = world->Resolve(other, probeFirst ? index1 : index0);
        if (!c || !(c->layerBit() & mask)) return 0;
        if (std::find(out->begin(), out->end(), c->collider) == out->end()) out->push_back(c->collider);
        return 0;
    }
};

// Keeps the contact with the most negative distance between two objects. For points at -0.01,
// -0.03 and -0.02 it ends with -0.03 and that point's normal. Since the comparison starts from 0
// and is strict, shapes that merely touch leave found false.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* a;
    btScalar deepest = 0;
    btVector3 normal{0, 0, 0};
    bool found = false;

    explicit DeepestContact(const btCollisionObject* first) : a(first) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal on the second object points towards the first: the way the first must go.
            normal = w0->getCollisionObject() == a ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            found = true;
        }
        return 0;
    }
};

// Normalizes, falling back to straight up for a vector of almost no length, so that the division
// cannot produce NaN.
btVector3 Unit(const btVector3& v) {
    btScalar len = v.length();
    return len > 1e-12f ? v / len : btVector3(0, 1, 0);
}

}  // namespace

const btCollisionObject* PhysicsWorldImpl::SkippedBody(const Rigidbody* rb) const {
    // A body's solid colliders are the parts of its one Bullet body; its triggers stand alone and are still
    // tested (and filtered by the trigger setting like any other).
    if (!rb) return nullptr;
    const BodyProxy* bp = ProxyOf(rb);
    return bp && bp->inWorld ? bp->body.get() : nullptr;
}

// Intersects the ray with the padded bounds one axis at a time, narrowing the interval tmin to
// tmax. With x bounds of -10 to 10, inflate 0, an origin at x = -20 inside the other two ranges,
// direction +x and maxDistance 100, t runs from 9.99 to 30.01, so length becomes 30.01. The
// direction must be a unit vector for t to be a distance. A zero, negative or NaN maxDistance
// returns false and leaves length unset.
bool PhysicsWorldImpl::ClipToWorld(const btVector3& origin, const btVector3& dir, float inflate, float maxDistance,
                                   float* length) const {
    // Rays of unbounded or huge length are cut where they leave the world's bounds, which keeps the hit
    // fractions precise and skips rays that cannot hit anything.
    if (!(maxDistance > 0.0f)) return false;
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    // The path tested is that of the cast shape's origin. Without inflate, a sphere passing just
    // outside the bounds would be rejected although its surface reaches inside; the extra 0.01
    // also gives flat bounds some thickness.
    btVector3 pad(inflate + 0.01f, inflate + 0.01f, inflate + 0.01f);
    lo -= pad;
    hi += pad;
    float tmin = 0.0f, tmax = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis], d = dir[axis];
        // Along this axis the ray hardly moves, so dividing by d would give huge or NaN values.
        // The origin alone decides: outside the range means a miss, inside means the axis sets no
        // limit.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        // A negative direction component meets the high side first, so the two distances are put
        // in order before they narrow the interval.
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    *length = tmax;
    // Length is still measured from the origin, not from tmin, so fraction times length is the
    // distance from the caster. A unit direction has at least one component well away from zero,
    // so even an infinite maxDistance ends up finite.
    return tmax > 0.0f;
}

// Overwrites all fields of the result. The hit pointer must not be null, which is why Raycast and
// ConvexCast test theirs first.
void PhysicsWorldImpl::FillHit(RaycastHit* hit, ColliderProxy* cp, const Vector3& point, const btVector3& normal,
                               float distance, int triangle) const {
    hit->collider = cp->collider;
    hit->rigidbody = cp->body ? cp->body->rb : nullptr;
    hit->transform = cp->body ? cp->body->transform : cp->transform;
    hit->point = point;
    hit->normal = ToGlm(Unit(normal));
    hit->distance = distance;
    hit->triangleIndex = triangle;
}

// Leaves one hit per collider, nearest first: (A, 5), (B, 3), (A, 2) becomes (A, 2), (B, 3).
// Sorting has to come first, because the loop keeps the first entry it meets for a collider.
// Writing in place works since w never passes r. The search is quadratic in the number of distinct
// colliders.
void PhysicsWorldImpl::SortAndDedupe(std::vector<RaycastHit>& hits) const {
    // A stable sort keeps hits at equal distance in the order Bullet reported them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    size_t w = 0;
    for (size_t r = 0; r < hits.size(); ++r) {
        bool seen = false;
        for (size_t k = 0; k < w && !seen; ++k) seen = hits[k].collider == hits[r].collider;
        if (!seen) hits[w++] = hits[r];
    }
    hits.resize(w);
}

bool PhysicsWorldImpl::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                               int mask, QueryTriggerInteraction q, const Rigidbody* ignoreBody) {
    EnsureSynced();
    float len = glm::length(direction);
    if (!(len > 1e-12f)) return false;
    Vector3 d = direction / len;
    btVector3 from = ToBt(origin), dir = ToBt(d);
    float length = 0;
    if (!ClipToWorld(from, dir, 0.0f, maxDistance, &length)) return false;
    ClosestRay cb(this, static_cast<uint32_t>(mask), HitsTriggers(q));
    cb.Along(from, dir, length);
    cb.skip = SkippedBody(ignoreBody);
    if (!queriesHitBackfaces) cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    QueryBroadphase::Asking asking(*broadphase_, static_cast<uint32_t>(mask));
    world_->rayTest(from, from + dir * length, cb);
    if (!cb.hit) return false;
    if (hit) {
        float distance = cb.m_closestHitFraction * length;
        FillHit(hit, cb.hit, origin + d * distance, cb.normal, distance, cb.triangle);
    }
    return true;
}

std::span<const RaycastHit> PhysicsWorldImpl::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                         float maxDistance, int mask, QueryTriggerInteraction q) {
    EnsureSynced();
    hits_.clear();
    float len = glm::length(direction);
    if (!(len > 1e-12f)) return hits_;
    Vector3 d = direction / len;
    btVector3 from = ToBt(origin), dir = ToBt(d);
    float length = 0;
    if (!ClipToWorld(from, dir, 0.0f, maxDistance, &length)) return hits_;
    thread_local std::vector<AllRay::Hit> raw;
    raw.clear();
    AllRay cb(this, static_cast<uint32_t>(mask), HitsTriggers(q), &raw);
    if (!queriesHitBackfaces) cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    QueryBroadphase::Asking asking(*broadphase_, static_cast<uint32_t>(mask));
    world_->rayTest(from, from + dir * length, cb);
    for (const auto& h : raw) {
        RaycastHit out;
        float distance = h.fraction * length;
        FillHit(&out, h.cp, origin + d * distance, h.normal, distance, h.triangle);
        hits_.push_back(out);
    }
    SortAndDedupe(hits_);
    return hits_;
}

bool PhysicsWorldImpl::ConvexCast(const btConvexShape& shape, const btQuaternion& rotation, const Vector3& start,
                                  float inflate, const Vector3& direction, RaycastHit* hit, float maxDistance, int mask,
                                  QueryTriggerInteraction q) {
    EnsureSynced();
    float len = glm::length(direction);
    if (!(len > 1e-12f)) return false;
    Vector3 d = direction / len;
    btVector3 from = ToBt(start), dir = ToBt(d);
    float length = 0;
    if (!ClipToWorld(from, dir, inflate, maxDistance, &length)) return false;
    ClosestSweep cb(this, static_cast<uint32_t>(mask), HitsTriggers(q));
    cb.Along(from, dir, length, inflate);
    cb.sphere = SphereRadius(shape);
    QueryBroadphase::Asking asking(*broadphase_, static_cast<uint32_t>(mask));
    world_->convexSweepTest(&shape, btTransform(rotation, from), btTransform(rotation, from + dir * length), cb);
    if (!cb.hit) return false;
    if (hit) FillHit(hit, cb.hit, ToGlm(cb.point), cb.normal, cb.m_closestHitFraction * length, cb.triangle);
    return true;
}

std::span<const RaycastHit> PhysicsWorldImpl::ConvexCastAll(const btConvexShape& shape, const btQuaternion& rotation,
                                                            const Vector3& start, float inflate,
                                                            const Vector3& direction, float maxDistance, int mask,
                                                            QueryTriggerInteraction q, const Rigidbody* ignoreBody) {
    EnsureSynced();
    hits_.clear();
    float len = glm::length(direction);
    if (!(len > 1e-12f)) return hits_;
    Vector3 d = direction / len;
    btVector3 from = ToBt(start), dir = ToBt(d);
    float length = 0;
    if (!ClipToWorld(from, dir, inflate, maxDistance, &length)) return hits_;
    thread_local std::vector<AllSweep::Hit> raw;
    raw.clear();
    AllSweep cb(this, static_cast<uint32_t>(mask), HitsTriggers(q), &raw);
    cb.skip = SkippedBody(ignoreBody);
    cb.from = from;
    cb.sphere = SphereRadius(shape);
    QueryBroadphase::Asking asking(*broadphase_, static_cast<uint32_t>(mask));
    world_->convexSweepTest(&shape, btTransform(rotation, from), btTransform(rotation, from + dir * length), cb);
    for (const auto& h : raw) {
        RaycastHit out;
        FillHit(&out, h.cp, ToGlm(h.point), h.normal, h.fraction * length, h.triangle);
        hits_.push_back(out);
    }
    SortAndDedupe(hits_);
    return hits_;
}

std::span<Collider* const> PhysicsWorldImpl::Overlap(btCollisionShape& shape, const btTransform& pose, int mask,
                                                     QueryTriggerInteraction q, const Rigidbody* ignoreBody) {
    EnsureSynced();
    overlaps_.clear();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector cb(this, &probe, static_cast<uint32_t>(mask), HitsTriggers(q), &overlaps_);
    cb.skip = SkippedBody(ignoreBody);
    world_->contactTest(&probe, cb);
    return overlaps_;
}

// Tests the two colliders at the given poses rather than their current ones, with no layer or
// trigger filter. On success, moving a by direction times distance resolves the deepest contact.
// Without penetration, or when a shape cannot be built, it returns false and leaves both outputs
// alone; either output may be null.
bool PhysicsWorldImpl::ComputePenetration(const Collider& a, const Vector3& posA, const Quaternion& rotA,
                                          const Collider& b, const Vector3& posB, const Quaternion& rotB,
                                          Vector3* direction, float* distance) {
    EnsureSynced();
    // The colliders' own shapes when they have one; otherwise (disabled, not yet built) a temporary one.
    ColliderProxy tempA, tempB;
    // Returns a borrowed pointer. The temporaries live outside the lambda so that a shape built
    // here lasts until the contact test is done.
    auto shapeOf = [&](const Collider& c, ColliderProxy& temp) -> const btCollisionShape* {
        if (c.proxy_ && c.proxy_->shape) return c.proxy_->shape.get();
        temp.collider = const_cast<Collider*>(&c);
        temp.geometry = c.geometry();
        temp.scale = c.transform()->lossyScale();
        return BuildShape(&temp) ? temp.shape.get() : nullptr;
    };
    const btCollisionShape* sa = shapeOf(a, tempA);
    const btCollisionShape* sb = shapeOf(b, tempB);
    if (!sa || !sb) return false;
    // Shapes are built around their own origin, so the collider's centre is scaled, rotated and
    // added to the position. A centre of (0, 1, 0) at scale 2 without rotation puts the shape 2
    // units above p.
    auto pose = [](const Collider& c, const Vector3& p, const Quaternion& r) {
        Vector3 offset = r * (c.geometry().center * c.transform()->lossyScale());
        return btTransform(ToBt(glm::normalize(r)), ToBt(p + offset));
    };
    btCollisionObject oa, ob;
    oa.setCollisionShape(const_cast<btCollisionShape*>(sa));
    ob.setCollisionShape(const_cast<btCollisionShape*>(sb));
    oa.setWorldTransform(pose(a, posA, rotA));
    ob.setWorldTransform(pose(b, posB, rotB));
    DeepestContact cb(&oa);
    world_->contactPairTest(&oa, &ob, cb);
    if (!cb.found) return false;
    if (direction) *direction = ToGlm(Unit(cb.normal));
    // Penetration is a negative distance in Bullet, so -0.03 is reported as a depth of 0.03.
    if (distance) *distance = -cb.deepest;
    return true;
}

}  // namespace engine
