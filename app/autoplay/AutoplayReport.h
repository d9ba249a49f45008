#pragma once
// AutoplayReport turns the played days into what the run leaves behind: one progress line per day on the
// console and the JSON report
//     {"days":[{"day","task","classroom","share","cash","reward","coins","gameSeconds","fullScreenAds",
//               "houseAds"}, ...],
//      "totals":{"daysPlanned","daysCompleted","cash","rewards","coins","gameSeconds","fullScreenAds",
//                "houseAds","tasks":{"EXAM":n,...},"classrooms":{name:n,...},"completed",["failure"]},
//      "seed":S}
// Each day also carries its coin reward, so a reader can check that the coins are the sum of the payouts
// and rewards. Shares are written with four decimals, seconds with three.
#include <cstdint>
#include <string>
#include <vector>

#include "app/autoplay/DayRecord.h"

class AutoplayReport {
public:
    // "day 3: EXAM in Classroom B, share 0.75, cash 750, coins 2050"
    static std::string ProgressLine(const DayRecord& day);

    // The report of a run that planned `daysPlanned` days; `failure` is empty for a run that completed.
    static std::string ToJson(const std::vector<DayRecord>& days, int daysPlanned, uint64_t seed,
                              const std::string& failure);

    // Writes the report whole (never a torn file); false, logged, when it could not be written.
    static bool Write(const std::string& path, const std::string& json);
};
