#pragma once
// A clock that notes every reading it gives, for a run that is recorded to be replayed (TapeClock plays
// the readings back). Frames and mid-frame reads alike come from here, so a replay sees the very times the
// recorded run saw, whether they came from a virtual clock or from the system's.
#include <memory>
#include <vector>

#include "platform/engine/Clock.h"

namespace engine {

class RecordingClock : public IClock {
public:
    explicit RecordingClock(std::unique_ptr<IClock> inner) : inner_(std::move(inner)) {}
    double Now() const override {
        const double now = inner_->Now();
        readings_.push_back(now);
        return now;
    }
    IClock& inner() { return *inner_; }
    const std::vector<double>& readings() const { return readings_; }

private:
    std::unique_ptr<IClock> inner_;
    mutable std::vector<double> readings_;
};

}  // namespace engine
