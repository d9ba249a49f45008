/*
 * Packs the capsule's fields, unscaled and in local space, into the ColliderGeometry the world
 * builds from.
 */
#include "platform/physics/CapsuleCollider.h"

namespace engine {

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center;
    g.radius = radius;
    g.height = height;
    g.direction = direction;
    return g;
}

}  // namespace engine
