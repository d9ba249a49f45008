#pragma once
// A sphere collider. The radius is scaled by the largest axis of the transform's scale, so the shape stays
// a sphere under non-uniform scale.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    PhysicsField<Vector3> center{Vector3{0}};
    PhysicsField<float> radius{0.5f};

    ColliderGeometry geometry() const override;
};

}  // namespace engine
