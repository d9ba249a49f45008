#pragma once
// LookMotionLatch hands each frame's look motion ("Mouse X", "Mouse Y") to exactly one physics step. The
// look axes hold the motion of one frame, while the first-person camera turns in the physics-step ticks, and
// frames and steps do not pair up: read straight from the input, the motion of a frame without a step is
// lost (half of it at 100 frames per second) and that of a frame with two steps is applied twice, so the
// same hand movement turned the view by an amount that depended on the frame rate. The latch adds up the
// motion of every frame, sampled once per frame from the component's Update as well as from the step, and
// gives the sum to the next step; motion made while the game is paused is dropped.
#include <cstdint>

#include "platform/engine/Math.h"

class LookMotionLatch {
public:
    LookMotionLatch(const char* xAxis, const char* yAxis) : xAxis_(xAxis), yAxis_(yAxis) {}

    // Adds this frame's motion once; call it every frame (Update) so frames without a step count.
    void Sample();
    // The motion gathered since the last step took it (this frame's included), and starts afresh.
    engine::Vector2 Take();

private:
    const char* xAxis_;
    const char* yAxis_;
    int64_t sampledFrame_ = -1;
    engine::Vector2 pending_{0.0f};
};
