#include "game/world/LookMotionLatch.h"

#include "platform/engine/Time.h"
#include "platform/input/Input.h"

void LookMotionLatch::Sample() {
    const int64_t frame = engine::Time::frameCount();
    if (frame == sampledFrame_) return;
    sampledFrame_ = frame;
    if (!engine::Time::inFixedTimeStep() && engine::Time::deltaTime() <= 0.0f) {
        // Paused: no step runs, and the view must not jump by it once the game goes on.
        pending_ = engine::Vector2(0.0f);
        return;
    }
    pending_ += engine::Vector2(engine::Input::GetAxisRaw(xAxis_), engine::Input::GetAxisRaw(yAxis_));
}

engine::Vector2 LookMotionLatch::Take() {
    Sample();
    const engine::Vector2 motion = pending_;
    pending_ = engine::Vector2(0.0f);
    return motion;
}
