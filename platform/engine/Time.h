#pragma once
// Frame and physics-step time of the running engine. deltaTime is the last frame's real time, capped at
// maximumDeltaTime, times the time scale; inside a physics step it reads as the step length. A time-scale
// change takes effect from the next frame.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();                  // scaled seconds since start
    static double unscaledTime();          // unscaled seconds since start (frame start)
    static double realtimeSinceStartup();  // read from the clock now
    static double fixedTime();
    static int64_t frameCount();
    static bool inFixedTimeStep();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
