/*
 * Works out a pose behind and above the target, then either jumps to it or eases towards it. Both
 * paths go through DesiredPose, and without a target the camera stays where it is.
 */
#include "platform/driving/FollowCamera.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {

bool FollowCamera::DesiredPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = target.get();
    if (!t) return false;
    Vector3 heading = t->forward();
    heading.y = 0.0f;
    heading = Vec::Normalized(heading);
    // A target pointing straight up or down has no flattened heading, so world forward stands in.
    if (heading == Vector3(0)) heading = Vec::forward;
    position = t->position() - heading * distance + Vec::up * height;
    const Vector3 look = t->position() + Vec::up * lookHeight - position;
    rotation = Quat::LookRotation(look);
    return true;
}

void FollowCamera::SnapToTarget() {
    Vector3 p;
    Quaternion r;
    if (DesiredPose(p, r)) transform()->SetPositionAndRotation(p, r);
}

void FollowCamera::LateUpdate() {
    Vector3 p;
    Quaternion r;
    if (!DesiredPose(p, r)) return;
    const float dt = Time::deltaTime();
    // The exponential keeps the easing independent of frame rate: at sharpness 6, a step of 1/60 s
    // closes about 9.5% of the gap.
    const Vector3 position = Vec::Lerp(transform()->position(), p, 1.0f - std::exp(-positionSharpness * dt));
    // Look at the target from where the camera now is, so it never loses sight of it while catching up.
    const Vector3 look = target->position() + Vec::up * lookHeight - position;
    const Quaternion rotation =
        Quat::Slerp(transform()->rotation(), Quat::LookRotation(look), 1.0f - std::exp(-rotationSharpness * dt));
    transform()->SetPositionAndRotation(position, rotation);
}

}  // namespace engine
