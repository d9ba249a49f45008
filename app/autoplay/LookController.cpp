#include "app/autoplay/LookController.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kMinInput = 0.02f;  // smaller inputs say too little about the gain
constexpr float kMinTurn = 1e-4f;   // no turn at all: the frame had no camera update (no physics step)
constexpr float kMinGain = 0.02f;
constexpr float kMaxGain = 200.0f;
constexpr float kLearnRate = 0.35f;
constexpr int kFlipAfter = 3;  // consecutive samples of the other sign before the axis counts as inverted
}  // namespace

float LookController::YawOf(const engine::Vector3& d) {
    return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
}

float LookController::PitchOf(const engine::Vector3& d) {
    const float len = engine::Vec::Magnitude(d);
    if (len <= 0.0f) return 0.0f;
    return std::asin(engine::Mathf::Clamp(d.y / len, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

float LookController::Learn(float gain, float input, float turned, int& disagreements) {
    if (std::fabs(input) < kMinInput || std::fabs(turned) < kMinTurn) return gain;
    const float sample = turned / input;
    if ((sample > 0.0f) != (gain > 0.0f)) {
        // Either an inverted axis or a frame where something else turned the view; believe it only when
        // it keeps saying so.
        if (++disagreements < kFlipAfter) return gain;
        disagreements = 0;
        return std::clamp(std::fabs(sample), kMinGain, kMaxGain) * (sample > 0.0f ? 1.0f : -1.0f);
    }
    disagreements = 0;
    const float magnitude = std::fabs(gain) + kLearnRate * (std::fabs(sample) - std::fabs(gain));
    return std::clamp(magnitude, kMinGain, kMaxGain) * (gain > 0.0f ? 1.0f : -1.0f);
}

float LookController::Command(float errorDegrees, float gain) const {
    const float turn = std::clamp(errorDegrees * kCorrectionShare, -kMaxTurnDegreesPerFrame, kMaxTurnDegreesPerFrame);
    return turn / gain;
}

LookController::Look LookController::Aim(const engine::Vector3& rayDirection, const engine::Vector3& toTarget) {
    const float yaw = YawOf(rayDirection), pitch = PitchOf(rayDirection);
    if (havePrevious_) {
        yawGain_ = Learn(yawGain_, prevX_, engine::Mathf::DeltaAngle(prevYaw_, yaw), yawDisagree_);
        pitchGain_ = Learn(pitchGain_, prevY_, pitch - prevPitch_, pitchDisagree_);
    }
    Look out;
    out.errorDegrees = engine::Vec::Angle(rayDirection, toTarget);
    out.x = Command(engine::Mathf::DeltaAngle(yaw, YawOf(toTarget)), yawGain_);
    out.y = Command(PitchOf(toTarget) - pitch, pitchGain_);
    prevYaw_ = yaw;
    prevPitch_ = pitch;
    prevX_ = out.x;
    prevY_ = out.y;
    havePrevious_ = true;
    return out;
}
