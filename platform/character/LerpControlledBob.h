#pragma once
// The landing dip: on touching down the camera sinks by BobAmount over BobDuration and comes back up over
// the same time, by linear interpolation. A plain object; its owner component starts DoBobCycle as a routine
// and subtracts Offset() from the camera's height every tick.
#include "platform/engine/Routine.h"

namespace engine {

class LerpControlledBob {
public:
    float BobDuration = 0.15f;  // seconds down, and again up
    float BobAmount = 0.1f;

    float Offset() const { return offset_; }
    // Scaled time: a paused game holds the dip where it is.
    Routine DoBobCycle();

private:
    float offset_ = 0.0f;
};

}  // namespace engine
