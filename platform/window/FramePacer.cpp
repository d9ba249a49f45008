/*
 * Sleeps off the rest of each frame against a stored deadline; the first call, and the first after
 * Reset, only sets that deadline and returns at once.
 */
#include "platform/window/FramePacer.h"

#include <algorithm>

namespace engine {

namespace {
// Further behind than this, the schedule is abandoned.
constexpr double kMaxLagPeriods = 4.0;
}  // namespace

FramePacer::FramePacer(std::function<double()> now, std::function<void(double)> sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)) {}

double FramePacer::PeriodFor(int fps) {
    return 1.0 / static_cast<double>(fps > 0 ? fps : kDefaultFrameRate);
}

double FramePacer::Wait(int fps) {
    const double period = PeriodFor(fps);
    const double now = now_();
    if (!started_) {
        started_ = true;
        next_ = now + period;
        return 0;
    }
    // At 60 fps the limit is about 67 ms. A smaller lag skips the sleep but still moves the
    // deadline by one period.
    if (now - next_ > period * kMaxLagPeriods) {
        next_ = now + period;
        return 0;
    }
    double slept = 0;
    if (next_ > now) {
        slept = next_ - now;
        sleep_(slept);
    }
    next_ += period;
    return slept;
}

}  // namespace engine
