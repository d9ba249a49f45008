/*
 * Lets a ray test skip Bullet's fixed tree when no layer it asks for can have an object there.
 * createProxy and destroyProxy keep a count per layer bit of objects that may settle in that tree.
 * rayTest checks those counts against asked_, which an Asking scope sets and resets, and picks the
 * walk.
 */
#include "platform/physics/QueryBroadphase.h"

namespace engine::physics_detail {

namespace {

struct LeafToCallback : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit LeafToCallback(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

}  // namespace

bool QueryBroadphase::MayRest(const btCollisionObject* object) const {
    // Anything Bullet may stop refreshing: what is not kept awake for good.
    return object->isStaticObject() || object->getActivationState() != DISABLE_DEACTIVATION;
}

btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                             collisionFilterMask, dispatcher);
    // userPtr must point to a btCollisionObject. MayRest is asked only here, so a later change of
    // activation state leaves the counts as they are.
    if (MayRest(static_cast<const btCollisionObject*>(userPtr))) {
        const auto bits = static_cast<uint32_t>(collisionFilterGroup);
        // Each pass clears the lowest set bit: group 6 raises slots 1 and 2.
        for (uint32_t b = bits; b; b &= b - 1) ++resting_[static_cast<size_t>(__builtin_ctz(b))];
        counted_[proxy] = bits;
    }
    return proxy;
}

void QueryBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // The stored bits undo exactly what createProxy added. The entry goes before the base class
    // frees the proxy, whose address may be reused.
    if (auto it = counted_.find(proxy); it != counted_.end()) {
        for (uint32_t b = it->second; b; b &= b - 1) --resting_[static_cast<size_t>(__builtin_ctz(b))];
        counted_.erase(it);
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

uint32_t QueryBroadphase::restingLayers() const {
    uint32_t bits = 0;
    for (size_t i = 0; i < resting_.size(); ++i)
        if (resting_[i] > 0) bits |= 1u << i;
    return bits;
}

void QueryBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    // With counts only in slot 1, restingLayers gives 2: asking for 4 skips the fixed tree, asking
    // for 6 walks both.
    if (asked_ & restingLayers()) {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        return;
    }
    LeafToCallback policy(rayCallback);
    m_sets[DYNAMIC_SET].rayTestInternal(m_sets[DYNAMIC_SET].m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                        rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, stack_,
                                        policy);
}

}  // namespace engine::physics_detail
