#include "platform/physics/SteppedWorld.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine::physics_detail {

void SteppedWorld::saveKinematicState(btScalar timeStep) {
    // Each body's state is its own: the order of the walk does not matter.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        KinematicRest* rest =
            body->getUserIndex() == kBodyProxy ? &static_cast<BodyProxy*>(body->getUserPointer())->rest : nullptr;
        if (rest && rest->Holds(*body, timeStep)) continue;
        const btTransform before = body->getInterpolationWorldTransform();
        body->saveKinematicState(timeStep);
        if (rest) rest->Record(*body, timeStep, before);
    }
}

}  // namespace engine::physics_detail
