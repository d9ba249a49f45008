#pragma once
// What a run of the autoplay player is asked to do: how many school days to play, where to write the report,
// how often it judges right, and how long the game may stand still before the run is failed.
#include <cstdint>
#include <string>

struct AutoplayOptions {
    int days = 3;
    std::string reportPath;  // empty: no report file
    // Chance of judging right each time the player judges (a cheater seen, an answer or a homework row
    // marked), 0 to 1.
    float skill = 1.0f;
    // Game seconds without progress after which the run fails with a state dump.
    float watchdogSeconds = 120.0f;
    // Stop, successfully, as soon as the main menu's play button can be clicked (the macro benchmark's
    // start-up figure), printing the monotonic clock at that moment.
    bool stopAtMenu = false;
    uint64_t seed = 0;  // the run's seed, written to the report; also seeds the player's own judgement draws
};
