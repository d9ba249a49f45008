/*
 * Copies the sphere's centre and radius, unscaled, into a geometry record tagged as a sphere.
 */
#include "platform/physics/SphereCollider.h"

namespace engine {

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center;
    g.radius = radius;
    return g;
}

}  // namespace engine
