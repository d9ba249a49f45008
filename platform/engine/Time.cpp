/*
 * Gives static access to the current engine's TimeState, which T() looks up anew on each call, so
 * nothing is stored here.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace engine {

namespace {
Engine::TimeState& T() {
    return Engine::Current().timeState;
}
}  // namespace

// During a physics step this returns the fixed length, so the same movement code works in both
// kinds of update.
float Time::deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
// Zero or negative lengths are ignored and the old step stays.
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) T().fixedDeltaTime = seconds;
}
float Time::timeScale() {
    return T().pendingTimeScale;
}
// Negative scales become 0, and timeScale() returns the pending value at once.
void Time::SetTimeScale(float scale) {
    T().pendingTimeScale = scale < 0.0f ? 0.0f : scale;
}
double Time::time() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
double Time::realtimeSinceStartup() {
    Engine& e = Engine::Current();
    return e.clock().Now() - e.timeState.startReal;
}
double Time::fixedTime() {
    return T().fixedTime;
}
int64_t Time::frameCount() {
    return T().frameCount;
}
bool Time::inFixedTimeStep() {
    return T().inFixedStep;
}
int Time::targetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}

}  // namespace engine
