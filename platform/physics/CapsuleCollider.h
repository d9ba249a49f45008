#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis (`direction` 0 = X, 1 = Y,
// 2 = Z; Y by default). `height` is measured end to end, caps included, so a height below twice the radius
// gives a sphere. The radius is scaled by the larger of the two other axes' scale, the height by the
// capsule axis' scale. The character motor and the students' seated shape edit these fields at run time.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    PhysicsField<Vector3> center{Vector3{0}};
    PhysicsField<float> radius{0.5f};
    PhysicsField<float> height{2.0f};
    PhysicsField<int> direction{1};

    ColliderGeometry geometry() const override;
};

}  // namespace engine
