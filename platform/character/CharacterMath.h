#pragma once
// Vector and rotation helpers the character motor, its controllers and the cameras share and that the
// engine's Math.h does not carry: spherical interpolation of directions, the shortest rotation between two
// directions, projection onto a direction, and the exponential smoothing factor used for sharpness values.
#include "platform/engine/Math.h"

namespace engine::CharacterMath {

// Turns `from` towards `to` along the great circle by fraction t (clamped to 0..1); the length is
// interpolated linearly. Opposite directions turn about an axis perpendicular to `from`.
Vector3 SlerpDirection(const Vector3& from, const Vector3& to, float t);

// The smallest rotation that takes direction `from` onto direction `to`; identity for a zero vector.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// The part of `v` along `onNormal` (zero for a zero normal).
Vector3 Project(const Vector3& v, const Vector3& onNormal);

// 1 − e^(−sharpness × dt): the lerp factor that makes smoothing independent of the step length.
inline float SharpnessFactor(float sharpness, float deltaTime) {
    return 1.0f - std::exp(-sharpness * deltaTime);
}

}  // namespace engine::CharacterMath
