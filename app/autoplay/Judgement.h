#pragma once
// Judgement is how well the autoplay player judges: each time it has to tell right from wrong (a cheater
// noticed in time, a student's answer, a homework row) it is right with the chance given by its skill. The
// draws come from the player's own generator, seeded from the run's seed, so they never disturb the game's
// shared random numbers and a run with the same seed and skill plays the same.
#include <cstdint>
#include <random>

class Judgement {
public:
    Judgement(float skill, uint64_t seed);

    // One judgement: true when this one comes out right.
    bool Right();
    float skill() const { return skill_; }
    int made() const { return made_; }
    int right() const { return right_; }

private:
    float skill_;
    std::mt19937_64 random_;
    int made_ = 0;
    int right_ = 0;
};
