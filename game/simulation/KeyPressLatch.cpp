#include "game/simulation/KeyPressLatch.h"

#include "platform/engine/Time.h"
#include "platform/input/Input.h"

void KeyPressLatch::Sample() {
    const int64_t frame = engine::Time::frameCount();
    if (frame == sampledFrame_) return;
    sampledFrame_ = frame;
    if (!engine::Time::inFixedTimeStep() && engine::Time::deltaTime() <= 0.0f) {
        // Paused: no step runs, and a press must not confirm anything once the game goes on.
        pending_ = false;
        return;
    }
    if (!engine::Input::GetKeyDown(key_)) return;
    pending_ = true;
    // Sampled in a step, the press is that step's; sampled after the frame's steps, it is the next one's.
    dueStep_ = engine::Time::fixedTime() + (engine::Time::inFixedTimeStep() ? 0.0 : engine::Time::fixedDeltaTime());
}

bool KeyPressLatch::Take() {
    Sample();
    if (!pending_) return false;
    pending_ = false;
    // A press whose step went by without asking for it is stale (the tick did not run then).
    const double step =
        engine::Time::fixedTime() + (engine::Time::inFixedTimeStep() ? 0.0 : engine::Time::fixedDeltaTime());
    return step <= dueStep_ + 0.5 * engine::Time::fixedDeltaTime();
}
