/*
 * Turns each tick's input into a camera pose: the heading is kept as a flat direction and the
 * pitch as a separate angle, and the two are combined into one rotation. The followed point, the
 * rotation and the distance each ease towards their targets, then the camera is placed behind the
 * point along its own view axis. SetFollowTransform has to give a target first, as UpdateWithInput
 * does nothing without one. Heading, pitch, distance and followed point carry over from call to
 * call.
 */
#include "platform/character/OrbitCamera.h"

#include <algorithm>

#include "platform/character/CharacterMath.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

using CharacterMath::SharpnessFactor;

void OrbitCamera::Awake() {
    currentDistance_ = DefaultDistance;
    TargetDistance = currentDistance_;
    targetVerticalAngle_ = 0.0f;
    PlanarDirection = Vec::forward;
}

void OrbitCamera::SetFollowTransform(Transform* t) {
    FollowTransform = t;
    if (!t) return;
    const Vector3 planar = Vec::Normalized(Vec::ProjectOnPlane(t->forward(), t->up()));
    if (planar != Vector3(0)) PlanarDirection = planar;
    // Starts at the target itself, so the camera does not glide over from the point it followed
    // before.
    currentFollowPosition_ = t->position();
}

bool OrbitCamera::IsIgnored(const Collider* c) const {
    return std::any_of(IgnoredColliders.begin(), IgnoredColliders.end(),
                       [c](const Ref<Collider>& r) { return r.get() == c; });
}

void OrbitCamera::UpdateWithInput(float deltaTime, float zoomInput, const Vector3& rotationInput) {
    Transform* follow = FollowTransform.get();
    if (!follow) return;
    Vector3 look = rotationInput;
    if (InvertX) look.x = -look.x;
    if (InvertY) look.y = -look.y;

    // Heading: turn the planar direction about the followed up axis, then keep it in the plane.
    const Vector3 up = follow->up();
    const Quaternion turn = Quat::AngleAxis(look.x * RotationSpeed, up);
    PlanarDirection = turn * PlanarDirection;
    PlanarDirection = Vec::Normalized(Vec::ProjectOnPlane(PlanarDirection, up));
    // A heading parallel to up projects to zero and would leave LookRotation without a direction,
    // so the target's own forward takes its place.
    if (PlanarDirection == Vector3(0)) PlanarDirection = Vec::Normalized(Vec::ProjectOnPlane(follow->forward(), up));
    if (PlanarDirection == Vector3(0)) PlanarDirection = Vec::forward;

    targetVerticalAngle_ -= look.y * RotationSpeed;
    targetVerticalAngle_ = Mathf::Clamp(targetVerticalAngle_, MinVerticalAngle, MaxVerticalAngle);

    const Quaternion planarRotation = Quat::LookRotation(PlanarDirection, up);
    const Quaternion verticalRotation = Quat::Euler(targetVerticalAngle_, 0, 0);
    const Quaternion targetRotation = Quat::Slerp(transform()->rotation(), planarRotation * verticalRotation,
                                                  SharpnessFactor(RotationSharpness, deltaTime));
    transform()->SetRotation(targetRotation);

    // Zoom. Scrolling while pulled in by an obstruction starts from where the camera is, not where it wanted to be.
    if (distanceIsObstructed_ && std::fabs(zoomInput) > 0.0f) TargetDistance = currentDistance_;
    // An input of 0.2 at the default speed of 5 adds 1: a camera that wanted 6 but was pulled in
    // to 2 now heads for 3, not 7.
    TargetDistance += zoomInput * DistanceMovementSpeed;
    TargetDistance = Mathf::Clamp(TargetDistance, MinDistance, MaxDistance);

    currentFollowPosition_ =
        Vec::Lerp(currentFollowPosition_, follow->position(), SharpnessFactor(FollowingSharpness, deltaTime));

    // Obstructions between the followed point and the wanted camera place.
    const Vector3 back = -(targetRotation * Vec::forward);
    RaycastHit hits[MaxObstructions];
    int n = 0;
    if (TargetDistance > 0.0f)
        n = Physics::SphereCastNonAlloc(currentFollowPosition_, ObstructionCheckRadius, back, hits, TargetDistance,
                                        ObstructionLayers, QueryTriggerInteraction::Ignore);
    float closest = Physics::Infinity;
    for (int i = 0; i < n; ++i) {
        // A hit at distance 0 is an overlap at the start of the cast; counting it would pull the
        // camera right onto the followed point.
        if (hits[i].distance <= 0.0f || IsIgnored(hits[i].collider)) continue;
        closest = std::min(closest, hits[i].distance);
    }
    distanceIsObstructed_ = closest < Physics::Infinity;
    if (distanceIsObstructed_)
        currentDistance_ = Mathf::Lerp(currentDistance_, closest, SharpnessFactor(ObstructionSharpness, deltaTime));
    else
        currentDistance_ =
            Mathf::Lerp(currentDistance_, TargetDistance, SharpnessFactor(DistanceMovementSharpness, deltaTime));

    transform()->SetPosition(currentFollowPosition_ + back * currentDistance_);
}

}  // namespace engine
