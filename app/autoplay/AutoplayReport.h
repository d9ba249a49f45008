#pragma once
// AutoplayReport turns the played days into what the run leaves behind: one progress line per day on the
// console and the JSON report
//     {"days":[{"day","task","classroom","share","cash","reward","coins","gameSeconds","wallSeconds","speed",
//               "residentKB","peakResidentKB","fullScreenAds","houseAds"}, ...],
//      "totals":{"daysPlanned","daysCompleted","cash","rewards","coins","gameSeconds","wallSeconds","speed",
//                "peakResidentKB","runGameSeconds","runWallSeconds","fullScreenAds","houseAds",
//                "tasks":{"EXAM":n,...},"classrooms":{name:n,...},"completed",["failure"]},
//      "seed":S}
// "speed" is game seconds per wall-clock second (how many times faster than real time the days were played);
// the run's figures cover the whole process, menus and scene loads between the days included.
// Each day also carries its coin reward, so a reader can check that the coins are the sum of the payouts
// and rewards. Shares are written with four decimals, seconds with three.
#include <cstdint>
#include <string>
#include <vector>

#include "app/autoplay/DayRecord.h"

// The whole run's clocks: the game clock at its end and the wall-clock seconds it took.
struct AutoplayRunTimes {
    double gameSeconds = 0;
    double wallSeconds = 0;
};

class AutoplayReport {
public:
    using RunTimes = AutoplayRunTimes;

    // "day 3: EXAM in Classroom B, share 0.75, cash 750, coins 2050"
    static std::string ProgressLine(const DayRecord& day);

    // The report of a run that planned `daysPlanned` days; `failure` is empty for a run that completed.
    static std::string ToJson(const std::vector<DayRecord>& days, int daysPlanned, uint64_t seed,
                              const std::string& failure, RunTimes run = {});

    // Writes the report whole (never a torn file); false, logged, when it could not be written.
    static bool Write(const std::string& path, const std::string& json);
};
