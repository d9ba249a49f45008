#pragma once
// One played school day as the report gives it.
#include <cstdint>
#include <string>

struct DayRecord {
    int day = 0;                 // the saved day number the day was played as
    std::string task;            // "EXAM", "QUESTION" or "TASKCHECK"
    std::string classroom;       // the classroom object's name
    double share = 0.0;          // share of the task done right, 0 to 1
    int cash = 0;                // the classroom payout
    int reward = 0;              // the gameplay frame's coin reward for the won day
    int coins = 0;               // saved coins once the day was won
    double gameSeconds = 0;      // game-clock seconds from the day's start to its win dialog
    double wallSeconds = 0;      // the machine's seconds over the same stretch (how fast the day was played)
    int64_t residentKB = 0;      // the process's resident memory when the day ended
    int64_t peakResidentKB = 0;  // and its peak so far
    int fullScreenAds = 0;       // paid full-screen ads opened during the day
    int houseAds = 0;            // house ads of any kind displayed during the day
    bool completed = false;
};
