#pragma once
// LookController turns the view the way a player does with the look axes ("Mouse X", "Mouse Y") until the
// crosshair's ray points at a world point. It does not know how far one unit of look input turns the
// camera (that depends on the sensitivity, on whether the camera driver runs per frame or per physics step,
// and on how many physics steps a frame holds), so it learns the turn per unit from what the last frame's
// input did, and corrects only part of the remaining error each frame to stay clear of overshooting.
#include "platform/engine/Math.h"

class LookController {
public:
    // Turns are limited to this many degrees a frame so a wrong first guess of the gain cannot spin the view.
    static constexpr float kMaxTurnDegreesPerFrame = 25.0f;
    static constexpr float kCorrectionShare = 0.6f;

    struct Look {
        float x = 0.0f, y = 0.0f;     // the look axes to hold this frame
        float errorDegrees = 180.0f;  // angle between the crosshair ray and the target
    };

    // `rayDirection` is the crosshair ray's direction now, `toTarget` the direction from the ray's origin to
    // the target.
    Look Aim(const engine::Vector3& rayDirection, const engine::Vector3& toTarget);
    // Forget what was learned of the last frame (the view was not driven in between).
    void Interrupt() { havePrevious_ = false; }

    float yawGain() const { return yawGain_; }

    static float YawOf(const engine::Vector3& direction);
    static float PitchOf(const engine::Vector3& direction);

private:
    static float Learn(float gain, float input, float turned, int& disagreements);
    float Command(float errorDegrees, float gain) const;

    // Degrees of turn per unit of look input per frame; the sign tells an inverted axis.
    float yawGain_ = 1.0f, pitchGain_ = 1.0f;
    int yawDisagree_ = 0, pitchDisagree_ = 0;
    bool havePrevious_ = false;
    float prevYaw_ = 0.0f, prevPitch_ = 0.0f, prevX_ = 0.0f, prevY_ = 0.0f;
};
