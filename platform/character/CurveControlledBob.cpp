/*
 * Turns distance walked into a camera position: Setup stores the rest pose and curve length, then
 * DoHeadBob samples the curve at two running positions before advancing them.
 */
#include "platform/character/CurveControlledBob.h"

#include <cmath>

#include "platform/engine/Transform.h"

namespace engine {

void CurveControlledBob::Setup(const Transform& camera, float bobBaseInterval) {
    // A zero or negative stride would make the cycle jump without bound; one unit per loop stands in.
    bobBaseInterval_ = bobBaseInterval > 0.0f ? bobBaseInterval : 1.0f;
    originalCameraPosition_ = camera.localPosition();
    // The length is copied, so changing the curve's keys later needs another Setup for correct
    // wrapping.
    curveLength_ = Bobcurve.length();
    cyclePositionX_ = 0.0f;
    cyclePositionY_ = 0.0f;
}

Vector3 CurveControlledBob::DoHeadBob(float speed, float deltaTime) {
    const float x = originalCameraPosition_.x + Bobcurve.Evaluate(cyclePositionX_) * HorizontalBobRange;
    const float y = originalCameraPosition_.y + Bobcurve.Evaluate(cyclePositionY_) * VerticalBobRange;
    const float advance = speed * deltaTime / bobBaseInterval_;
    cyclePositionX_ += advance;
    cyclePositionY_ += advance * VerticaltoHorizontalRatio;
    if (curveLength_ > 0.0f) {
        // The remainder is kept, so wrapping loses no phase: with length 2, position 2.03 becomes
        // 0.03.
        cyclePositionX_ = std::fmod(cyclePositionX_, curveLength_);
        cyclePositionY_ = std::fmod(cyclePositionY_, curveLength_);
    }
    return Vector3(x, y, originalCameraPosition_.z);
}

}  // namespace engine
