#pragma once
// A box collider: `size` along the object's local axes, centred on `center` (local space; both scaled by
// the transform).
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 center{0};
    Vector3 size{1};

    ColliderGeometry geometry() const override;
};

}  // namespace engine
