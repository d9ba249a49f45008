#pragma once
// A box collider: `size` along the object's local axes, centred on `center` (local space; both scaled by
// the transform).
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    PhysicsField<Vector3> center{Vector3{0}};
    PhysicsField<Vector3> size{Vector3{1}};

    ColliderGeometry geometry() const override;
};

}  // namespace engine
