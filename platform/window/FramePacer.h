#pragma once
// Keeps the windowed frame loop at the frame rate the game asks for (Application::targetFrameRate, 60 when
// it asks for none). Deadlines advance by whole frame periods from a fixed origin, so a late frame is made
// up by the next ones instead of drifting; after a long stall (a paused window, a slow load) the schedule
// starts afresh rather than racing to catch up.
#include <functional>

namespace engine {

class FramePacer {
public:
    static constexpr int kDefaultFrameRate = 60;

    // `now` returns seconds; `sleep` waits seconds. Both injectable for tests.
    FramePacer(std::function<double()> now, std::function<void(double)> sleep);

    // The frame period for a target rate; <= 0 means the default.
    static double PeriodFor(int framesPerSecond);
    // Waits until the next frame is due. Returns the seconds actually slept.
    double Wait(int framesPerSecond);
    void Reset() { started_ = false; }

private:
    std::function<double()> now_;
    std::function<void(double)> sleep_;
    bool started_ = false;
    double next_ = 0;
};

}  // namespace engine
