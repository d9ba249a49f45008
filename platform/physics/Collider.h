#pragma once
// Base of every shape that takes part in physics. A collider registers with the engine's PhysicsWorld
// while it is enabled on an active object and leaves it when disabled, deactivated or destroyed (no trigger
// exit is reported then; enabling it again counts as a fresh arrival). It follows its transform, scale
// included: moves are picked up before each physics step, or at once by Physics::SyncTransforms().
//
// The collider belongs to the nearest Rigidbody on its object or above it (attachedRigidbody). Solid
// primitives of a body move with it as one rigid shape; triggers and mesh colliders of a body follow the
// body's pose. Without a body a collider is static scenery.
//
// Derived shapes describe themselves through geometry(); the world builds the physics shape from it and
// rebuilds it when the fields change (field edits are seen at the next step, like moves). A change of the
// object's layer is seen with its next move or field edit.
#include <cstdint>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsField.h"

namespace engine {

class Rigidbody;
class PhysicsWorldImpl;
namespace physics_detail {
struct ColliderProxy;
}

// A collider's shape in its own local space, before the transform's scale.
struct ColliderGeometry {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{0};
    Vector3 size{1};      // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 = X, 1 = Y, 2 = Z
    uint64_t meshVersion = 0;
    bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    PhysicsField<bool> isTrigger{false};

    // The world-space box around the collider as its transform and fields are now; an empty box at the
    // origin while the collider is disabled or its object inactive.
    virtual Bounds bounds() const;
    // The body this collider moves with, or null for static scenery.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderGeometry geometry() const = 0;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    Collider() = default;
    // The world box of a primitive geometry placed by this collider's transform.
    Bounds PrimitiveBounds(const ColliderGeometry& g) const;

private:
    friend class PhysicsWorldImpl;
    physics_detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
