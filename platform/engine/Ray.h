#pragma once
// A half-line from an origin along a unit direction: what the physics queries take and what a camera casts
// through a screen point. The direction is normalised on construction.
#include "platform/engine/Math.h"

namespace engine {

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(Vec::Normalized(direction_)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
