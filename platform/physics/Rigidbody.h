#pragma once
// A body that physics moves (dynamic) or that game code moves and physics respects (kinematic). The
// colliders on its object and below it, up to the next Rigidbody, move with it. After each physics step a
// dynamic body writes its pose back to its transform; setting the transform directly teleports the body
// (seen at the next step). A kinematic body is moved by MovePosition/MoveRotation, which give it a velocity
// for that step so it pushes dynamic bodies, or by its transform, which teleports it.
//
// Fields are read at every physics step, so a builder or a component may change mass, drag, gravity use,
// kinematic state and constraints at any time. Dynamic bodies never fall asleep, so OnCollisionStay keeps
// coming while they rest on something. Disabling the component takes the body out of physics: its
// colliders are static scenery until it is enabled again (with the velocity it had).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsField.h"

namespace engine {

class PhysicsWorldImpl;
namespace physics_detail {
struct BodyProxy;
}

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<int>(set) & static_cast<int>(bits)) != 0;
}

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    PhysicsField<float> mass{1.0f};
    PhysicsField<float> drag{0.0f};  // linear: velocity shrinks by 1 / (1 + drag × dt) per step
    PhysicsField<float> angularDrag{0.05f};
    PhysicsField<bool> useGravity{true};
    PhysicsField<bool> isKinematic{false};
    PhysicsField<RigidbodyConstraints> constraints{RigidbodyConstraints::None};

    bool freezeRotation() const { return HasAny(constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);

    // The body's pose as physics sees it (the transform's, until a step or a move says otherwise).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;

    // Move the body to this pose during the next physics step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Forces and torques act during the next physics step; impulses and velocity changes at once.
    // Kinematic bodies ignore both.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class PhysicsWorldImpl;
    physics_detail::BodyProxy* proxy_ = nullptr;
    // State kept while the body is not registered; handed to the physics body when it is.
    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};
    Vector3 pendingForce_{0};
    Vector3 pendingTorque_{0};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{0};
    Quaternion moveRotation_{1, 0, 0, 0};
};

}  // namespace engine
