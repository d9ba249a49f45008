#pragma once
// Watchdog notices a game that has stopped moving on. The player hands it, a few times a game second, a
// fingerprint of everything that counts as progress (scene, stage of the day, the teacher's activity, open
// dialogs, the exam clock, counters, where the player stands to the metre) together with the game clock;
// once the fingerprint has not changed for the limit, the run is stuck.
//
// The clock is the game's own clock (the virtual clock of a headless run), not scaled game time: a game
// frozen at time scale 0 must still be caught.
#include <string>

class Watchdog {
public:
    explicit Watchdog(double limitSeconds) : limit_(limitSeconds) {}

    // True once the fingerprint has stood still for longer than the limit.
    bool Observe(const std::string& fingerprint, double nowSeconds);
    double stillSeconds(double nowSeconds) const { return started_ ? nowSeconds - since_ : 0.0; }
    const std::string& fingerprint() const { return last_; }
    double limitSeconds() const { return limit_; }

private:
    double limit_;
    std::string last_;
    double since_ = 0.0;
    bool started_ = false;
};
