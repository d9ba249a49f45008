/*
 * Packs the collider's centre and size into a geometry record tagged as Box.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center;
    g.size = size;
    return g;
}

}  // namespace engine
