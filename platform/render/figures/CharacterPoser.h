#pragma once
// Turns what a character is doing into the pose it should have right now. Layers, from the legs up:
// standing or sitting (hips lowered to the seat, thighs level, shins down), the walk cycle driven by the
// forward speed, then the upper body's activity — writing, raising a hand, cheating (leaning aside and
// glancing at the neighbour), talking with gestures, answering on its feet, cheering or slumping in
// disappointment, handing a paper over. `time` animates the idle motions (breathing, waving, nodding) and
// `walkPhase` is the stride phase in radians, advanced by the caller with the speed.
#include "platform/render/figures/CharacterActivity.h"
#include "platform/render/figures/CharacterPose.h"

namespace engine {

class CharacterPoser {
public:
    static constexpr float kStandingHipsHeight = 0.95f;
    static constexpr float kSeatHeight = 0.47f;

    static CharacterPose Evaluate(const CharacterActivity& activity, float walkPhase, float time);
    // Stride cycles per second at a forward speed.
    static float StrideFrequency(float forward);
};

}  // namespace engine
