#pragma once
// Private to platform/physics: Bullet's dynamics world, sparing the kinematic bodies that stay put.
//
// Before each step Bullet derives every kinematic body's velocity from its last and its new pose. For a body
// that has not moved since the step before and whose velocities are still the ones derived then, the same
// inputs give the same velocities again: that body is left as it is.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void saveKinematicState(btScalar timeStep) override;
};

}  // namespace engine::physics_detail
