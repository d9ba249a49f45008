#pragma once
// KeyPressLatch hands a key press to the physics step that should act on it. A press is an event of one
// frame ("went down since the last sample"), while the selections that read the action key run in the
// teacher's physics-step ticks, and frames and physics steps do not pair up: on a display faster than the
// physics rate some frames hold no step, and a slow frame holds several. Read straight from the input, a
// press on a frame without a step is lost (half of them at 100 frames per second) and one on a frame with
// two steps is seen twice (select, then clear again). The latch samples the key once per frame, from the
// component's Update as well as from the step, keeps a press until the next physics step and gives it to
// that step alone; a press made while the game is paused is dropped, as before.
#include <cstdint>

#include "platform/input/KeyCode.h"

class KeyPressLatch {
public:
    explicit KeyPressLatch(engine::KeyCode key) : key_(key) {}

    // Takes this frame's sample once; call it every frame (Update) so presses on frames without a step count.
    void Sample();
    // Whether the key went down for the current physics step; true once per press. Called outside a step it
    // answers for the step to come, and consumes the press all the same.
    bool Take();

private:
    engine::KeyCode key_;
    int64_t sampledFrame_ = -1;
    bool pending_ = false;
    double dueStep_ = 0.0;  // the fixed time of the step the pending press belongs to
};
