#pragma once
// Plays back the readings a RecordingClock noted, one per call, in order. Past the end it keeps giving the
// last one (a replay that goes on longer than its recording sees time stand still) and says so through
// exhausted().
#include <cstddef>
#include <vector>

#include "platform/engine/Clock.h"

namespace engine {

class TapeClock : public IClock {
public:
    explicit TapeClock(std::vector<double> readings) : readings_(std::move(readings)) {}
    double Now() const override {
        if (next_ < readings_.size()) return readings_[next_++];
        exhausted_ = true;
        return readings_.empty() ? 0.0 : readings_.back();
    }
    bool exhausted() const { return exhausted_; }

private:
    std::vector<double> readings_;
    mutable std::size_t next_ = 0;
    mutable bool exhausted_ = false;
};

}  // namespace engine
