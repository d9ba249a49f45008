/*
 * Direction and rotation helpers built on dot and cross products, with separate branches for zero,
 * parallel and opposite vectors, where the cross product gives no usable axis.
 */
#include "platform/character/CharacterMath.h"

namespace engine::CharacterMath {

Vector3 SlerpDirection(const Vector3& from, const Vector3& to, float t) {
    t = Mathf::Clamp01(t);
    const float lenFrom = glm::length(from);
    const float lenTo = glm::length(to);
    if (lenFrom < 1e-6f || lenTo < 1e-6f) return Vec::Lerp(from, to, t);
    const Vector3 a = from / lenFrom;
    const Vector3 b = to / lenTo;
    const float length = lenFrom + (lenTo - lenFrom) * t;
    const float cosAngle = Mathf::Clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    // Nearly parallel directions have almost no cross product to turn about, so a straight blend
    // stands in.
    if (angle < 1e-4f) return Vec::Normalized(Vec::Lerp(a, b, t)) * length;
    Vector3 axis = glm::cross(a, b);
    if (glm::dot(axis, axis) < 1e-10f) {
        // Opposite directions: any axis perpendicular to `from` gives a great circle.
        axis = glm::cross(a, std::fabs(a.y) < 0.9f ? Vec::up : Vec::right);
    }
    axis = glm::normalize(axis);
    // With lengths 1 and 3 at a right angle, t = 0.5 turns 45 degrees and gives length 2.
    const Quaternion turn = glm::angleAxis(angle * t, axis);
    return (turn * a) * length;
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vec::Normalized(from);
    const Vector3 b = Vec::Normalized(to);
    if (a == Vector3(0) || b == Vector3(0)) return Quat::identity();
    const float d = Mathf::Clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (d > 1.0f - 1e-6f) return Quat::identity();
    // A half turn leaves the axis open; crossing with a world axis that is not close to `a` avoids
    // a zero result.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = glm::cross(a, std::fabs(a.x) < 0.9f ? Vec::right : Vec::up);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::normalize(glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b))));
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sq = glm::dot(onNormal, onNormal);
    if (sq < 1e-12f) return Vector3(0);
    // Dividing by the squared length lets `onNormal` have a length other than 1: (3, 4, 0) onto
    // (0, 2, 0) gives (0, 4, 0).
    return onNormal * (glm::dot(v, onNormal) / sq);
}

}  // namespace engine::CharacterMath
