#pragma once
// Private to platform/physics: Bullet's dynamic-tree broadphase, told per query which layers it asks for.
//
// Bullet keeps two trees: objects that moved lately, and the fixed set that the objects resting for two steps
// migrate into. Here only static scenery can rest there (bodies and the colliders riding on them never
// sleep), so a ray or a sweep whose layers hold no static collider walks the first tree alone: the fixed
// set's leaves would all be refused by the query's filter, and the leaves it does visit come in the order
// Bullet's own walk gives them.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace engine::physics_detail {

class QueryBroadphase : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;

    // The layers the ray tests ask for while it lives (every layer otherwise).
    class Asking {
    public:
        Asking(QueryBroadphase& b, uint32_t layers) : b_(b) { b_.asked_ = layers; }
        ~Asking() { b_.asked_ = ~0u; }
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;

    private:
        QueryBroadphase& b_;
    };

private:
    // The layer bits of objects that may come to rest in the fixed set, counted per bit.
    bool MayRest(const btCollisionObject* object) const;
    uint32_t restingLayers() const;

    std::array<int, 32> resting_{};
    std::unordered_map<const btBroadphaseProxy*, uint32_t> counted_;
    uint32_t asked_ = ~0u;
    btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace engine::physics_detail
