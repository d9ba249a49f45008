#pragma once
// The real-time clock the frame loop reads. Headless runs and tests use a virtual clock that only moves when
// told to, so timers of minutes or days are exercised in milliseconds.
#include <chrono>

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0;  // seconds since an arbitrary origin
};

class SystemClock : public IClock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class VirtualClock : public IClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0.0;
};

}  // namespace engine
