#pragma once
// The walking head bob: the camera's local position swings sideways and up and down along a looping curve,
// one loop per stride, advancing with the walking speed. A plain object owned by the component that moves the
// camera (which calls Setup once and DoHeadBob every tick while walking).
#include "platform/character/BobCurve.h"
#include "platform/engine/Math.h"

namespace engine {

class Transform;

class CurveControlledBob {
public:
    float HorizontalBobRange = 0.1f;
    float VerticalBobRange = 0.1f;
    BobCurve Bobcurve;
    float VerticaltoHorizontalRatio = 2.0f;  // vertical bobs per sideways swing

    // Records the camera's rest position and the stride length (world units per loop).
    void Setup(const Transform& camera, float bobBaseInterval);
    // The camera's local position for this tick at `speed` (units per second) over `deltaTime`.
    Vector3 DoHeadBob(float speed, float deltaTime);

    float cyclePositionX() const { return cyclePositionX_; }

private:
    float cyclePositionX_ = 0.0f;
    float cyclePositionY_ = 0.0f;
    float bobBaseInterval_ = 1.0f;
    Vector3 originalCameraPosition_{0};
    float curveLength_ = 0.0f;
};

}  // namespace engine
