#pragma once
// The orbit camera of the character kit: it follows a transform at a zoom distance, turns about it by
// rotation input (horizontal about the followed transform's up, vertical within angle limits), and pulls in
// when something stands between the followed point and the camera. A zoom distance of 0 is a first-person
// view from the followed point. Nothing moves it but UpdateWithInput, which the game's camera drivers call
// once per frame or physics step with the look and zoom input of that tick.
//
// Put it on the camera rig's root; the engine Camera may sit on the same object or on a child (a head-bob
// component then moves the child's local position without fighting the orbit).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace engine {

class OrbitCamera final : public Component {
public:
    static constexpr int MaxObstructions = 32;

    float FollowingSharpness = 10000.0f;
    float DefaultDistance = 6.0f;
    float MinDistance = 0.0f;
    float MaxDistance = 10.0f;
    float DistanceMovementSpeed = 5.0f;
    float DistanceMovementSharpness = 10.0f;
    bool InvertX = false;
    bool InvertY = false;
    float DefaultVerticalAngle = 20.0f;
    float MinVerticalAngle = -90.0f;
    float MaxVerticalAngle = 90.0f;
    float RotationSpeed = 1.0f;  // the look sensitivity
    float RotationSharpness = 10000.0f;
    float ObstructionCheckRadius = 0.2f;
    int ObstructionLayers = Physics::AllLayers;
    float ObstructionSharpness = 10000.0f;
    std::vector<Ref<Collider>> IgnoredColliders;

    // The zoom distance the camera moves to; starts at DefaultDistance.
    float TargetDistance = 6.0f;

    Ref<Transform> FollowTransform;
    Vector3 PlanarDirection{0, 0, 1};

    // Follows `t` from now on, looking the way it faces.
    void SetFollowTransform(Transform* t);
    // rotationInput = (look x, look y, 0); positive zoomInput moves the camera out.
    void UpdateWithInput(float deltaTime, float zoomInput, const Vector3& rotationInput);

    float currentDistance() const { return currentDistance_; }
    float targetVerticalAngle() const { return targetVerticalAngle_; }
    bool distanceIsObstructed() const { return distanceIsObstructed_; }

    void Awake() override;

private:
    bool IsIgnored(const Collider* c) const;

    float currentDistance_ = 6.0f;
    float targetVerticalAngle_ = 0.0f;
    bool distanceIsObstructed_ = false;
    Vector3 currentFollowPosition_{0};
};

}  // namespace engine
