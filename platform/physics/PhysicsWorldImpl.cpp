/*
 * Mirrors engine colliders and rigid bodies into Bullet objects, runs the simulation step and
 * copies the results back to the transforms. Solid colliders other than meshes become parts of
 * their body's compound shape; triggers, meshes and colliders without a body get a collision
 * object of their own. Changes are collected first: a new or altered collider is queued in
 * pending_, a body with altered parts has its rebuild flag set, and dirty_ makes SyncAll call
 * Flush, which binds the colliders and then rebuilds the bodies. The proxies are owned by
 * colliders_ and bodies_; components, watched_ and Bullet's user pointers hold raw pointers to
 * them, so removal has to clear those first.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/MeshCollider.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kMinDimension = 1e-4f;  // Bullet shapes need some thickness; bounds() keep the exact size
// Bullet rounds box edges by their margin in sweeps; a small one keeps casts within a centimetre of the
// true edges, and box-box contacts do not use it.
constexpr float kBoxMargin = 0.01f;
// Bullet takes a mass of zero to mean a static body, so the mass of a dynamic body is raised to at
// least this.
constexpr float kMinMass = 1e-7f;
constexpr int kContactPoolSize = 512;

// A layer outside 0..31 counts as layer 0, which keeps the shift 1u << layer defined wherever the
// result is used.
int LayerOf(const GameObject* go) {
    return go->layer >= 0 && go->layer < 32 ? go->layer : 0;
}

btTransform TransformPose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// A btTransform here carries rotation and position but no scale; scale goes into the shape in
// BuildShape, so a change of scale needs a new shape and not just a new pose.
btTransform ColliderPose(const Transform& t, const Vector3& center) {
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(center)));
}

// A quaternion and its negative stand for the same rotation, hence the absolute value of the dot
// product. SyncCollider relies on the tolerance to tell rounding noise from a part that really
// moved.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
    constexpr btScalar eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < eps;
}

float Damping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Bullet scales velocity by (1 - d)^dt per step; this keeps 1 / (1 + drag × dt) per step.
    float keep = 1.0f / (1.0f + drag * dt);
    // With drag 1 and dt 0.02, keep is 1 / 1.02 = 0.9804; its 50th power is about 0.37, so the
    // result is about 0.63, and Bullet's 0.37^0.02 gives back 0.9804. The value depends on dt, so
    // it must be computed again when the step length changes.
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// An axis number other than 0, 1 or 2 falls back to 1, the Y axis, so the result can index a
// vector.
int CapsuleAxis(int direction) {
    return direction >= 0 && direction <= 2 ? direction : 1;
}

}  // namespace

// ---------------------------------------------------------------- construction

bool PhysicsWorldImpl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return owner->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                              static_cast<const btCollisionObject*>(p1->m_clientObject));
}

PhysicsWorldImpl::PhysicsWorldImpl() {
    // Bullet writes through its whole contact and algorithm pools when it makes them (4096 each by default,
    // some megabytes, most of a start-up's physics cost); a school's pairs fit in far fewer, and past the
    // pools Bullet allocates from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<QueryBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to these parts and owns none of them, so they must outlive it.
    world_ = std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    filter_.owner = this;
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // Static scenery sleeps in Bullet's sense; its bounds are refreshed when it is moved.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(gravity_);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // The transforms can outlive this world, so they must stop reporting to it before it goes.
    for (auto& [transform, on] : watched_) transform->SetWatcher(nullptr);
    watched_.clear();
    // Bullet objects must leave the world before it goes; the components keep no handle to a dead world.
    for (auto& cp : colliders_) {
        if (cp->object) world_->removeCollisionObject(cp->object.get());
        cp->collider->proxy_ = nullptr;
    }
    for (auto& bp : bodies_) {
        if (bp->inWorld) world_->removeRigidBody(bp->body.get());
        bp->rb->proxy_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
    world_.reset();
}

// ---------------------------------------------------------------- registry

void PhysicsWorldImpl::AddCollider(Collider* c) {
    // Registering twice does nothing. The collider is only queued here: its shape and Bullet
    // object are made when Flush calls Bind, which also looks up its body, so a body added in
    // between is still found.
    if (c->proxy_) return;
    auto cp = std::make_unique<ColliderProxy>();
    cp->collider = c;
    cp->transform = c->transform();
    cp->id = ++nextId_;
    cp->index = colliders_.size();
    cp->pending = false;
    c->proxy_ = cp.get();
    MarkPending(cp.get());
    watched_[cp->transform].colliders.push_back(cp.get());
    Watch(cp->transform);
    colliders_.push_back(std::move(cp));
}

void PhysicsWorldImpl::Watch(Transform* t) {
    if (t->watcher() != this) t->SetWatcher(this);
}

// Once nothing of this world sits on the transform any more.
void PhysicsWorldImpl::Unwatch(Transform* t) {
    auto it = watched_.find(t);
    if (it == watched_.end()) return;  // the transform went first
    if (!it->second.colliders.empty() || it->second.body) return;
    t->SetWatcher(nullptr);
    // Without a watcher the transform no longer announces its own end, so an entry left in
    // changed_ could dangle by the time SyncAll walks the list.
    std::erase(changed_, t);
    watched_.erase(it);
}

// Only the pointer is noted here; SyncAll reads the new pose later, so several moves between two
// syncs cost one update in Bullet.
void PhysicsWorldImpl::OnTransformChanged(Transform& transform) {
    changed_.push_back(&transform);
}

void PhysicsWorldImpl::OnTransformGone(Transform& transform) {
    // The proxies stay registered with a null transform. RemoveCollider and RemoveBody then find
    // no watched_ entry and leave the dead transform alone.
    if (auto it = watched_.find(&transform); it != watched_.end()) {
        for (ColliderProxy* cp : it->second.colliders) cp->transform = nullptr;
        if (it->second.body) it->second.body->transform = nullptr;
        watched_.erase(it);
    }
    std::erase(changed_, &transform);
}

void PhysicsWorldImpl::RemoveCollider(Collider* c) {
    ColliderProxy* cp = c->proxy_;
    if (!cp) return;
    // Must come first: it takes the collider out of the Bullet world and out of its body's lists
    // while the proxy still exists.
    Unbind(cp);
    if (auto it = watched_.find(cp->transform); it != watched_.end()) {
        std::erase(it->second.colliders, cp);
        Unwatch(cp->transform);
    }
    if (cp->pending) std::erase(pending_, cp);
    PurgePairs(cp->id);
    c->proxy_ = nullptr;
    // The last proxy fills the gap so that removal needs no shifting: with five colliders,
    // removing index 1 moves the one at index 4 there and sets its index to 1. The pop then frees
    // the removed proxy, so cp must not be used afterwards.
    size_t i = cp->index;
    if (i + 1 != colliders_.size()) {
        std::swap(colliders_[i], colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
}

void PhysicsWorldImpl::AddBody(Rigidbody* rb) {
    if (rb->proxy_) return;
    auto bp = std::make_unique<BodyProxy>();
    bp->rb = rb;
    bp->transform = rb->transform();
    bp->index = bodies_.size();
    bp->compound = std::make_unique<btCompoundShape>(true, 1);
    // The body is created outside the world, with a rough inertia; RebuildBody computes the real
    // one from the parts and adds the body.
    float mass = std::max(rb->mass.value(), kMinMass);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, bp->compound.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f) * mass);
    bp->body = std::make_unique<btRigidBody>(info);
    bp->body->setUserPointer(bp.get());
    bp->body->setUserIndex(kBodyProxy);
    // Bodies must not fall asleep, because ApplyMoves leaves the refresh of their bounds to the
    // step, which does it for active objects.
    bp->body->forceActivationState(DISABLE_DEACTIVATION);
    // RemoveBody stores the velocities in these same fields, so motion carries over when a body is
    // removed and added again. Forces are cleared after being handed over, or they would be
    // applied twice.
    bp->body->setLinearVelocity(ToBt(rb->velocity_));
    bp->body->setAngularVelocity(ToBt(rb->angularVelocity_));
    bp->body->applyCentralForce(ToBt(rb->pendingForce_));
    bp->body->applyTorque(ToBt(rb->pendingTorque_));
    rb->pendingForce_ = rb->pendingTorque_ = Vector3(0);
    // Has to be set before the loop below: AttachedBody reports a body only if it has a proxy, so
    // without it no collider would be moved over.
    rb->proxy_ = bp.get();
    BodyProxy* raw = bp.get();
    watched_[raw->transform].body = raw;
    Watch(raw->transform);
    bodies_.push_back(std::move(bp));
    dirty_ = true;
    // Colliders already in the world below this body now move with it.
    for (Collider* c : rb->GetComponentsInChildren<Collider>()) {
        ColliderProxy* cp = c->proxy_;
        // Pending colliders are left alone because Bind will find this body by itself. Colliders
        // whose nearest body is another one stay with that one.
        if (!cp || cp->pending || cp->body == raw || AttachedBody(c) != rb) continue;
        Unbind(cp);
        MarkPending(cp);
    }
}

void PhysicsWorldImpl::RemoveBody(Rigidbody* rb) {
    BodyProxy* bp = rb->proxy_;
    if (!bp) return;
    rb->velocity_ = ToGlm(bp->body->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(bp->body->getAngularVelocity());
    // Its colliders fall back to an outer body or to static scenery.
    std::vector<ColliderProxy*> bound = bp->bound;
    // Loops over a copy, since Unbind erases from bp->bound.
    for (ColliderProxy* cp : bound) {
        Unbind(cp);
        MarkPending(cp);
    }
    if (bp->inWorld) RemoveFromWorld(bp->body.get());
    if (auto it = watched_.find(bp->transform); it != watched_.end() && it->second.body == bp) {
        it->second.body = nullptr;
        Unwatch(bp->transform);
    }
    rb->proxy_ = nullptr;
    size_t i = bp->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

// The nearest Rigidbody not marked destroyed, starting on the collider's own object, decides the
// result. If that one has no proxy the search stops with null: a collider below an unregistered
// body becomes static even when a registered body sits further up.
Rigidbody* PhysicsWorldImpl::AttachedBody(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && !rb->IsDestroyed()) return rb->proxy_ ? rb : nullptr;
        }
    }
    return nullptr;
}

// The pending flag keeps a proxy from entering pending_ twice. Code that queues a bound collider
// must Unbind it first, because Bind expects to start from nothing.
void PhysicsWorldImpl::MarkPending(ColliderProxy* cp) {
    dirty_ = true;
    if (cp->pending) return;
    cp->pending = true;
    pending_.push_back(cp);
}

// This serves rigid bodies as well: Bullet's dynamics world passes a btRigidBody on to
// removeRigidBody.
void PhysicsWorldImpl::RemoveFromWorld(btCollisionObject* object) {
    world_->removeCollisionObject(object);
}

// ---------------------------------------------------------------- Bullet side of colliders and bodies

bool PhysicsWorldImpl::BuildShape(ColliderProxy* cp) {
    // The shape is dropped before the mesh data because a scaled mesh shape points into it. A
    // false result means there is nothing to collide with, as for a mesh without triangles.
    cp->shape.reset();
    cp->mesh.reset();
    const ColliderGeometry& g = cp->geometry;
    // Boxes, spheres and capsules look the same when mirrored, so the sign of the scale is dropped
    // for them. The mesh case passes the signed scale, as mirroring does change a mesh.
    Vector3 s = glm::abs(cp->scale);
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            // Bullet wants half extents: size 2 at scale 3 gives 3. A flat side of size 0 becomes
            // 0.0001.
            Vector3 he = glm::max(glm::abs(g.size) * s * 0.5f, Vector3(kMinDimension));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // Thin boxes get a margin of a tenth of their smallest half extent: 0.02 gives 0.002
            // instead of 0.01, so the margin stays well inside the box.
            box->setMargin(std::min(kBoxMargin, 0.1f * std::min({he.x, he.y, he.z})));
            cp->shape = std::move(box);
            return true;
        }
        case ColliderGeometry::Kind::Sphere: {
            // A Bullet sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at
            // scale (1, 2, 1) gives radius 1.
            float r = std::max(std::fabs(g.radius) * std::max({s.x, s.y, s.z}), kMinDimension);
            cp->shape = std::make_unique<btSphereShape>(r);
            return true;
        }
        case ColliderGeometry::Kind::Capsule: {
            int axis = CapsuleAxis(g.direction);
            // The two axes across the capsule set the radius and the axis along it the height.
            // Bullet's height leaves out the round caps: height 2 and radius 0.5 at scale 1 give a
            // cylinder of 1, and height 0.8 gives 0, which is a sphere.
            float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::fabs(g.radius) * radial, kMinDimension);
            float cylinder = std::max(0.0f, std::fabs(g.height) * s[axis] - 2.0f * r);
            if (axis == 0)
                cp->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2)
                cp->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                cp->shape = std::make_unique<btCapsuleShape>(r, cylinder);
            return true;
        }
        case ColliderGeometry::Kind::Mesh: {
            const auto* mc = dynamic_cast<const MeshCollider*>(cp->collider);
            if (!mc || mc->triangles().empty()) return false;
            // Bullet's index array does not copy: it points into these two vectors, so they must
            // not be resized once it is made. MeshData lives on the heap, so those pointers stay
            // valid when its owner is moved into the proxy.
            auto mesh = std::make_unique<MeshData>();
            mesh->vertices.reserve(mc->vertices().size() * 3);
            for (const Vector3& v : mc->vertices()) mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
            mesh->indices = mc->triangles();
            mesh->array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(mc->vertices().size()), mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            mesh->bvh = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true, true);
            cp->shape = std::make_unique<btScaledBvhTriangleMeshShape>(mesh->bvh.get(), ToBt(cp->scale));
            cp->mesh = std::move(mesh);
            return true;
        }
    }
    return false;
}

void PhysicsWorldImpl::Bind(ColliderProxy* cp) {
    Collider* c = cp->collider;
    Transform* t = cp->transform;
    // These recorded values are what SyncCollider compares with later. A property that affects the
    // shape, the layer or the trigger state has to be recorded here and compared there, or edits
    // to it go unnoticed.
    cp->geometry = c->geometry();
    cp->scale = t->lossyScale();
    cp->layer = LayerOf(c->gameObject());
    cp->trigger = c->isTrigger;
    cp->transformVersion = t->version();
    Rigidbody* rb = AttachedBody(c);
    BodyProxy* bp = rb ? rb->proxy_ : nullptr;
    cp->body = bp;
    // Recorded before the shape test, so that RemoveBody also requeues colliders that have no
    // shape yet.
    if (bp) bp->bound.push_back(cp);
    if (!BuildShape(cp)) return;  // nothing to collide with yet (a mesh collider without triangles)
    // Bullet's triangle meshes are made for static or kinematic objects, so a mesh rides beside
    // the body as a kinematic object instead of joining the compound. Triggers stay apart too,
    // since contact response is switched off for a whole object.
    if (bp && !cp->trigger && cp->geometry.kind != ColliderGeometry::Kind::Mesh) {
        cp->inCompound = true;
        bp->solids.push_back(cp);
        bp->rebuild = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(cp->shape.get());
    int flags = bp ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (cp->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(cp);
    object->setUserIndex(kColliderProxy);
    object->setWorldTransform(ColliderPose(*t, cp->geometry.center));
    // Scenery starts asleep and is skipped in the bounds refresh of each step, so code that moves
    // it must update its bounds itself, as SyncCollider does. Objects that follow a body stay
    // active.
    object->forceActivationState(bp ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The layer goes in as the group and the mask is left open: PairAllowed decides about pairs,
    // with the filter callback taking the place of Bullet's own group and mask test.
    world_->addCollisionObject(object.get(), static_cast<int>(cp->layerBit()), -1);
    cp->object = std::move(object);
}

void PhysicsWorldImpl::Unbind(ColliderProxy* cp) {
    if (cp->object) {
        RemoveFromWorld(cp->object.get());
        cp->object.reset();
    }
    if (BodyProxy* bp = cp->body) {
        if (cp->inCompound) {
            std::erase(bp->solids, cp);
            // Out of the compound at once, so the body never points at a freed part.
            if (cp->shape) bp->compound->removeChildShape(cp->shape.get());
            // removeChildShape puts the last child into the gap, while the erase shifts solids
            // down. Removing A from A, B, C leaves the children C, B but the solids B, C, so part
            // numbers do not match until the rebuild.
            bp->rebuild = true;
            dirty_ = true;
        }
        std::erase(bp->bound, cp);
    }
    cp->inCompound = false;
    cp->childIndex = -1;
    cp->body = nullptr;
    // Freed last, after the collision object and the compound have let go of the shape.
    cp->shape.reset();
    cp->mesh.reset();
}

void PhysicsWorldImpl::RebuildBody(BodyProxy* bp) {
    bp->rebuild = false;
    // Taking the body out and adding it again makes Bullet search for its pairs afresh, with the
    // new layers and the new kinematic state.
    if (bp->inWorld) {
        RemoveFromWorld(bp->body.get());
        bp->inWorld = false;
    }
    Transform* t = bp->transform;
    // The pose is read from the transform and not from Bullet, so a move made by game code since
    // the last sync is taken in as well.
    btTransform bodyPose = TransformPose(*t);
    btTransform toBody = bodyPose.inverse();

    // Parts relative to the body's transform; the centre of mass is their volume-weighted centre.
    btVector3 com(0, 0, 0);
    btScalar weight = 0;
    for (ColliderProxy* cp : bp->solids) {
        cp->localPose = toBody * ColliderPose(*cp->transform, cp->geometry.center);
        btVector3 mn, mx;
        cp->shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        // The weight is the volume of the part's bounding box, so a sphere of radius 0.5 counts as
        // 1. Weights 1 at x = 0 and 3 at x = 4 put the centre at x = 3. The lower limit keeps the
        // sum above zero for tiny parts.
        btScalar w = std::max(e.x() * e.y() * e.z(), btScalar(1e-9f));
        com += cp->localPose.getOrigin() * w;
        weight += w;
    }
    if (weight > 0) com /= weight;
    bp->com = com;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bp->solids.size()));
    uint32_t layers = 0;
    for (size_t i = 0; i < bp->solids.size(); ++i) {
        ColliderProxy* cp = bp->solids[i];
        btTransform part = cp->localPose;
        // Bullet turns a body about its origin, so the parts are shifted to put the centre of mass
        // there. Code that converts between the body and its transform has to add or remove com.
        part.setOrigin(part.getOrigin() - com);
        compound->addChildShape(part, cp->shape.get());
        // Children are added in the order of solids, so a part number from Bullet is an index into
        // solids; Resolve depends on this.
        cp->childIndex = static_cast<int>(i);
        layers |= cp->layerBit();
    }
    // PairAllowed refuses an object without layer bits, so a body without solid parts takes the
    // layer of its own object.
    bp->layerBits = layers ? layers : 1u << LayerOf(bp->rb->gameObject());
    // The body must point at the new compound before the next line frees the old one.
    bp->body->setCollisionShape(compound.get());
    bp->compound = std::move(compound);

    // Runs after the compound is in place, as the inertia comes from it, and before addRigidBody,
    // which looks at the static and gravity flags.
    ApplyBodySettings(bp);
    bp->body->setCenterOfMassTransform(bodyPose * btTransform(btQuaternion::getIdentity(), com));
    // For a kinematic body the call above leaves the old pose as the interpolation transform. With
    // both made equal, the next step does not take the jump for a velocity.
    bp->body->setInterpolationWorldTransform(bp->body->getWorldTransform());
    world_->addRigidBody(bp->body.get(), static_cast<int>(bp->layerBits), -1);
    bp->body->forceActivationState(DISABLE_DEACTIVATION);
    bp->inWorld = true;
    bp->transformVersion = t->version();
}

void PhysicsWorldImpl::ApplyBodySettings(BodyProxy* bp) {
    Rigidbody* rb = bp->rb;
    btRigidBody* body = bp->body.get();
    // The value as set is kept here, not the clamped one, so that SyncBody sees a mass of 0 as
    // unchanged on the next pass.
    bp->mass = rb->mass;
    bp->kinematic = rb->isKinematic;
    bp->useGravity = rb->useGravity;
    bp->constraints = rb->constraints;
    bp->drag = rb->drag;
    bp->angularDrag = rb->angularDrag;
    bp->dampingStep = lastStep_;

    // setMassProps marks a zero-mass body static, so the flags are set after it.
    int flags =
        body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (bp->kinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        float mass = std::max(rb->mass.value(), kMinMass);
        btVector3 inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        if (bp->compound->getNumChildShapes() > 0) bp->compound->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->setCollisionFlags(flags);
    }
    body->updateInertiaTensor();

    if (bp->useGravity && !bp->kinematic) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(gravity_);
    } else {
        // Without this flag, addRigidBody and the world's setGravity would put the world's gravity
        // back on the body.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }

    using RC = RigidbodyConstraints;
    // A frozen axis gets factor 0 and a free one 1: FreezePositionY alone gives the linear factor
    // (1, 0, 1).
    auto keep = [&](RC bit) { return HasAny(rb->constraints, bit) ? btScalar(0) : btScalar(1); };
    body->setLinearFactor(btVector3(keep(RC::FreezePositionX), keep(RC::FreezePositionY), keep(RC::FreezePositionZ)));
    body->setAngularFactor(btVector3(keep(RC::FreezeRotationX), keep(RC::FreezeRotationY), keep(RC::FreezeRotationZ)));
    // Bullet's factors only scale what acts on the body; motion already under way on a frozen axis stops too.
    body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    body->setDamping(Damping(rb->drag, lastStep_), Damping(rb->angularDrag, lastStep_));
}

// ---------------------------------------------------------------- change tracking

void PhysicsWorldImpl::Flush() {
    dirty_ = false;
    if (!pending_.empty()) {
        std::vector<ColliderProxy*> batch;
        // The swap gives the loop its own list, so a proxy queued while it runs goes into pending_
        // and does not disturb the iteration.
        batch.swap(pending_);
        for (ColliderProxy* cp : batch) {
            if (!cp->pending) continue;
            cp->pending = false;
            Bind(cp);
        }
        // Keep the capacity for the next batch.
        batch.clear();
        if (pending_.empty()) pending_.swap(batch);
    }
    // Bodies come after the colliders because Bind fills their solids: a body that gains ten parts
    // in one batch is rebuilt once.
    for (auto& bp : bodies_)
        if (bp->rebuild) RebuildBody(bp.get());
}

void PhysicsWorldImpl::SyncBody(BodyProxy* bp) {
    Rigidbody* rb = bp->rb;
    if (rb->isKinematic != bp->kinematic) {
        bp->rebuild = true;  // the broadphase filter depends on it
        dirty_ = true;
        return;
    }
    if (rb->mass != bp->mass || rb->useGravity != bp->useGravity || rb->constraints != bp->constraints ||
        rb->drag != bp->drag || rb->angularDrag != bp->angularDrag || lastStep_ != bp->dampingStep)
        ApplyBodySettings(bp);
    uint64_t v = bp->transform->version();
    if (v != bp->transformVersion) {
        bp->transformVersion = v;
        // Moved by game code: a teleport, velocity kept.
        btTransform pose = TransformPose(*bp->transform) * btTransform(btQuaternion::getIdentity(), bp->com);
        // Most reports are a pose written back unchanged (a character motor's or an agent's each frame): Bullet
        // already has it, and its bounds are as they were.
        if (SameBits(pose, bp->body->getWorldTransform()) && SameBits(pose, bp->body->getInterpolationWorldTransform()))
            return;
        bp->body->setWorldTransform(pose);
        // Both transforms are set, or a kinematic body would get a velocity from the teleport.
        bp->body->setInterpolationWorldTransform(pose);
        if (bp->inWorld) world_->updateSingleAabb(bp->body.get());
    }
}

void PhysicsWorldImpl::SyncCollider(ColliderProxy* cp) {
    // A pending collider has no Bullet side to update; Bind will read its current state.
    if (cp->pending) return;
    Collider* c = cp->collider;
    uint64_t v = cp->transform->version();
    bool relink =
        c->isTrigger != cp->trigger || LayerOf(c->gameObject()) != cp->layer || !(c->geometry() == cp->geometry);
    // The world scale is only worked out when the transform's version has moved on.
    if (!relink && v != cp->transformVersion && cp->transform->lossyScale() != cp->scale) relink = true;
    if (relink) {
        Unbind(cp);
        MarkPending(cp);
        return;
    }
    if (v == cp->transformVersion) return;
    cp->transformVersion = v;
    if (cp->object) {
        cp->object->setWorldTransform(ColliderPose(*cp->transform, cp->geometry.center));
        world_->updateSingleAabb(cp->object.get());
    } else if (cp->inCompound && cp->transform != cp->body->transform) {
        btTransform local =
            TransformPose(*cp->body->transform).inverse() * ColliderPose(*cp->transform, cp->geometry.center);
        // When the whole rig moves, the part keeps its place relative to the body except for
        // rounding, and no rebuild is needed. The comparison is with the pose of the last rebuild,
        // so many tiny shifts add up until they pass the tolerance.
        if (!NearlyEqual(local, cp->localPose)) {
            cp->body->rebuild = true;
            dirty_ = true;
        }
    }
}

void PhysicsWorldImpl::RemoveDestroyed() {
    // Objects marked for destruction leave physics now: no events and no hits in the steps left before
    // they are removed, and no exit when they go.
    for (size_t i = colliders_.size(); i-- > 0;) {
        // Going backwards fits the swap in RemoveCollider: the proxy moved into slot i comes from
        // the end and has already been checked.
        Collider* c = colliders_[i]->collider;
        if (c->IsDestroyed() || c->gameObject()->IsDestroyed()) RemoveCollider(c);
    }
    for (size_t i = bodies_.size(); i-- > 0;) {
        Rigidbody* rb = bodies_[i]->rb;
        if (rb->IsDestroyed() || rb->gameObject()->IsDestroyed()) RemoveBody(rb);
    }
}

void PhysicsWorldImpl::SyncAll() {
    if (!Engine::HasCurrent() || Engine::Current().HasPendingDestroys()) RemoveDestroyed();
    for (Transform* t : changed_) t->TakeChange();
    // The counter tells that a field was edited but not on which component, so everything is
    // compared. A new step length also needs the full pass, because damping depends on it.
    // Otherwise the moved transforms are enough.
    if (PhysicsFieldEdits::count() != seenFieldEdits_ || lastStep_ != syncedStep_) {
        seenFieldEdits_ = PhysicsFieldEdits::count();
        syncedStep_ = lastStep_;
        changed_.clear();
        for (auto& bp : bodies_)
            if (!bp->rebuild) SyncBody(bp.get());
        for (auto& cp : colliders_) SyncCollider(cp.get());
    } else if (!changed_.empty()) {
        // Bodies, then colliders, each in the order of the full pass, so what is relinked or moved reaches
        // Bullet in the same order.
        moved_.clear();
        movedBodies_.clear();
        for (Transform* t : changed_) {
            auto it = watched_.find(t);
            if (it == watched_.end()) continue;
            // A transform listed twice costs just a second look: by then the collider's version is
            // current or it is pending, and SyncCollider returns.
            moved_.insert(moved_.end(), it->second.colliders.begin(), it->second.colliders.end());
            if (it->second.body) movedBodies_.push_back(it->second.body);
        }
        changed_.clear();
        std::sort(movedBodies_.begin(), movedBodies_.end(),
                  [](const BodyProxy* a, const BodyProxy* b) { return a->index < b->index; });
        for (BodyProxy* bp : movedBodies_)
            if (!bp->rebuild) SyncBody(bp);
        std::sort(moved_.begin(), moved_.end(),
                  [](const ColliderProxy* a, const ColliderProxy* b) { return a->index < b->index; });
        for (ColliderProxy* cp : moved_) SyncCollider(cp);
    }
    if (dirty_) Flush();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorldImpl::ApplyMoves() {
    for (auto& bpp : bodies_) {
        BodyProxy* bp = bpp.get();
        Rigidbody* rb = bp->rb;
        // Read before the step, since the solver changes the velocity of a dynamic body.
        bp->preStepVelocity = bp->kinematic ? btVector3(0, 0, 0) : bp->body->getLinearVelocity();
        if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
        const btTransform& now = bp->body->getWorldTransform();
        btQuaternion rotation = rb->hasMoveRotation_ ? ToBt(glm::normalize(rb->moveRotation_)) : now.getRotation();
        // This recovers the transform's position from the centre of mass, so a rotation alone
        // turns the body about its transform. With com (0, 1, 0) and the transform at the origin,
        // a quarter turn about Z keeps the transform there and moves the centre to (-1, 0, 0).
        btVector3 origin = now.getOrigin() - quatRotate(now.getRotation(), bp->com);
        if (rb->hasMovePosition_) origin = ToBt(rb->movePosition_);
        btTransform target(rotation, origin + quatRotate(rotation, bp->com));
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        if (bp->kinematic) {
            // Only the world transform: Bullet derives the step's velocity from the interpolation transform.
            bp->preStepVelocity = (target.getOrigin() - now.getOrigin()) / lastStep_;
            bp->body->setWorldTransform(target);
            // Lets WriteBack copy this pose once; a kinematic body without a requested move takes
            // its pose from the transform and is not written back.
            bp->moved = true;
        } else {
            bp->body->setWorldTransform(target);
            bp->body->setInterpolationWorldTransform(target);
        }
        // No bounds update here: bodies never sleep, and the step that follows refreshes active ones.
    }
}

void PhysicsWorldImpl::WriteBack() {
    for (auto& bpp : bodies_) {
        BodyProxy* bp = bpp.get();
        if (!bp->inWorld || (bp->kinematic && !bp->moved)) continue;
        bp->moved = false;
        const btTransform& w = bp->body->getWorldTransform();
        // A body at rest, its transform untouched since: the same write would give the same values, and tell
        // the whole rig below that it moved.
        if (bp->transform->version() == bp->writtenVersion && SameBits(w, bp->written)) continue;
        btQuaternion r = w.getRotation();
        btVector3 origin = w.getOrigin() - quatRotate(r, bp->com);
        bp->transform->SetPositionAndRotation(ToGlm(origin), ToGlm(r));
        // Recording the version marks the write as this world's own; otherwise the next SyncBody
        // would treat it as a move by game code.
        bp->transformVersion = bp->transform->version();
        bp->written = w;
        bp->writtenVersion = bp->transformVersion;
        // Triggers and meshes riding on the body stand where it now is, for queries before the next step.
        for (ColliderProxy* cp : bp->bound)
            if (cp->object) SyncCollider(cp);
    }
}

void PhysicsWorldImpl::Step(float dt) {
    // Written this way round, the test also turns away NaN. ApplyMoves divides by lastStep_, so it
    // must be above zero.
    if (!(dt > 0.0f)) return;
    lastStep_ = dt;
    SyncAll();
    ApplyMoves();
    // With 0 as the substep limit, Bullet advances once by exactly dt and does not split or save
    // up time.
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
    GatherContacts();
    ComputeEvents();
    // Events go out last, so component callbacks find the transforms already at their new poses.
    DispatchEvents();
}

// ---------------------------------------------------------------- settings and filtering

void PhysicsWorldImpl::SetGravity(const btVector3& g) {
    gravity_ = g;
    world_->setGravity(g);
    // Bullet passes gravity on to the bodies in its world; those currently outside it are handled
    // here.
    for (auto& bp : bodies_)
        if (!bp->inWorld && bp->useGravity && !bp->kinematic) bp->body->setGravity(g);
}

void PhysicsWorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Physics.IgnoreLayerCollision: layer numbers must be between 0 and 31 (got " + std::to_string(a) +
                   ", " + std::to_string(b) + ")");
        return;
    }
    if (IsLayerCollisionIgnored(a, b) == ignore) return;
    // The matrix is kept symmetric: ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row
    // 5, so a lookup may start from either layer.
    auto set = [&](int row, int col) {
        if (ignore)
            ignore_[static_cast<size_t>(row)] |= 1u << col;
        else
            ignore_[static_cast<size_t>(row)] &= ~(1u << col);
    };
    set(a, b);
    set(b, a);
    RefreshLayers((1u << a) | (1u << b));
}

void PhysicsWorldImpl::RefreshLayers(uint32_t bits) {
    // The pair filter runs when a pair is made, so the objects on these layers look for their pairs again.
    for (auto& cp : colliders_)
        if (cp->object && (cp->layerBit() & bits)) world_->refreshBroadphaseProxy(cp->object.get());
    for (auto& bp : bodies_)
        if (bp->inWorld && (bp->layerBits & bits)) world_->refreshBroadphaseProxy(bp->body.get());
}

bool PhysicsWorldImpl::LayersAllowed(uint32_t a, uint32_t b) const {
    // Walks the set bits of a from the lowest up; one allowed combination is enough. A body with
    // parts on layers 0 and 3 passes against layer 5 when only 0 and 5 are ignored. The loop ends
    // at zero, where __builtin_ctz is undefined.
    for (uint32_t bits = a; bits; bits &= bits - 1) {
        int i = __builtin_ctz(bits);
        if (~ignore_[static_cast<size_t>(i)] & b) return true;
    }
    return false;
}

bool PhysicsWorldImpl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Info {
        uint32_t layers = 0;
        bool trigger = false, hasBody = false, dynamic = false;
        const void* body = nullptr;
    };
    auto describe = [](const btCollisionObject* o) {
        Info i;
        if (o->getUserIndex() == kColliderProxy) {
            auto* cp = static_cast<const ColliderProxy*>(o->getUserPointer());
            // A trigger or mesh riding on a body counts as having a body but not as dynamic, so
            // two such meshes on different dynamic bodies do not pair with each other.
            i = {cp->layerBit(), cp->trigger, cp->body != nullptr, false, cp->body};
        } else if (o->getUserIndex() == kBodyProxy) {
            auto* bp = static_cast<const BodyProxy*>(o->getUserPointer());
            i = {bp->layerBits, false, true, !bp->kinematic, bp};
        }
        return i;
    };
    Info ia = describe(a), ib = describe(b);
    // An object that is neither kind of proxy keeps zero layers and is refused here.
    if (!ia.layers || !ib.layers) return false;
    if (ia.body && ia.body == ib.body) return false;  // parts of one body never meet
    if (!LayersAllowed(ia.layers, ib.layers)) return false;
    if (ia.trigger || ib.trigger) return ia.hasBody || ib.hasBody;
    return ia.dynamic || ib.dynamic;
}

ColliderProxy* PhysicsWorldImpl::Resolve(const btCollisionObject* object, int part) const {
    switch (object->getUserIndex()) {
        case kColliderProxy:
            return static_cast<ColliderProxy*>(object->getUserPointer());
        case kBodyProxy: {
            auto* bp = static_cast<BodyProxy*>(object->getUserPointer());
            if (part >= 0 && static_cast<size_t>(part) < bp->solids.size())
                return bp->solids[static_cast<size_t>(part)];
            // Without a usable part number the collider is known only if the body has a single
            // solid; callers must expect null otherwise.
            return bp->solids.size() == 1 ? bp->solids[0] : nullptr;
        }
        default:
            return nullptr;
    }
}

}  // namespace engine
