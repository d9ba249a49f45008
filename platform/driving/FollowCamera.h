#pragma once
// The travel stage's chase camera: it stays behind and above `target` (the car, or the teacher model riding
// in it), eases towards that place and keeps looking at the target. What it follows can change at any time
// (the stage shows the teacher model the player chose and points the camera at it).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class FollowCamera final : public Component {
public:
    Ref<Transform> target;
    float distance = 8.0f;  // behind the target, along its flattened heading
    float height = 3.5f;
    float lookHeight = 1.2f;  // the point above the target's origin looked at
    float positionSharpness = 6.0f;
    float rotationSharpness = 10.0f;

    // Jumps to the place behind the target at once (at the start of the stage).
    void SnapToTarget();
    void LateUpdate() override;

private:
    bool DesiredPose(Vector3& position, Quaternion& rotation) const;
};

}  // namespace engine
