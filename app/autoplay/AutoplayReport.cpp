/*
 * Turns day records into text: a console line for one day, and a JSON document with the completed
 * days, their totals and the seed. ToJson makes a single pass that fills the day list and adds up
 * the totals together, so both cover the same days. Rounded and Speed shape the fractional
 * figures, and Write stores the finished text through AtomicFile.
 */
#include "app/autoplay/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonHelpers.h"

namespace {

// A float share printed through a double shows its widened digits (0.75 stays, 0.6666667 becomes
// 0.6666666865348816); rounding to a fixed number of decimals keeps the report readable and stable.
double Rounded(double value, double scale) {
    // JSON has no way to write infinity or NaN, so such values become 0.
    if (!std::isfinite(value)) return 0.0;
    // The scale sets the decimals: 0.66666669 with 1e4 becomes 6667 and then 0.6667.
    return std::round(value * scale) / scale;
}

// Game seconds per wall second; 0 when no wall time was measured.
double Speed(double gameSeconds, double wallSeconds) {
    return wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
}

}  // namespace

std::string AutoplayReport::ProgressLine(const DayRecord& d) {
    char share[32];
    std::snprintf(share, sizeof share, "%.4g", Rounded(d.share, 1e4));
    return "day " + std::to_string(d.day) + ": " + d.task + " in " + d.classroom + ", share " + share + ", cash " +
           std::to_string(d.cash) + ", coins " + std::to_string(d.coins);
}

std::string AutoplayReport::ToJson(const std::vector<DayRecord>& days, int daysPlanned, uint64_t seed,
                                   const std::string& failure, RunTimes run) {
    using engine::ordered_json;
    // Created as an array explicitly, so a run without completed days writes [] rather than null.
    ordered_json list = ordered_json::array();
    int completed = 0, cash = 0, rewards = 0, fullScreen = 0, house = 0;
    int coins = 0;
    double seconds = 0, wall = 0;
    int64_t peak = 0;
    // A sorted map gives the names a fixed order in the report, whatever order the days were
    // played in.
    std::map<std::string, int> tasks, classrooms;
    for (const DayRecord& d : days) {
        if (!d.completed) continue;
        ordered_json day;
        day["day"] = d.day;
        day["task"] = d.task;
        day["classroom"] = d.classroom;
        day["share"] = Rounded(d.share, 1e4);
        day["cash"] = d.cash;
        day["reward"] = d.reward;
        day["coins"] = d.coins;
        day["gameSeconds"] = Rounded(d.gameSeconds, 1e3);
        day["wallSeconds"] = Rounded(d.wallSeconds, 1e4);
        // One decimal is kept: 100 game seconds in 7 wall seconds give 14.3.
        day["speed"] = Rounded(Speed(d.gameSeconds, d.wallSeconds), 10);
        day["residentKB"] = d.residentKB;
        day["peakResidentKB"] = d.peakResidentKB;
        day["fullScreenAds"] = d.fullScreenAds;
        day["houseAds"] = d.houseAds;
        list.push_back(std::move(day));
        ++completed;
        cash += d.cash;
        rewards += d.reward;
        // Overwritten, not added up, because the figure is a balance: the last completed day holds
        // the final one.
        coins = d.coins;
        seconds += d.gameSeconds;
        wall += d.wallSeconds;
        peak = std::max(peak, d.peakResidentKB);
        fullScreen += d.fullScreenAds;
        house += d.houseAds;
        ++tasks[d.task];
        ++classrooms[d.classroom];
    }
    ordered_json totals;
    totals["daysPlanned"] = daysPlanned;
    totals["daysCompleted"] = completed;
    totals["cash"] = cash;
    totals["rewards"] = rewards;
    totals["coins"] = coins;
    totals["gameSeconds"] = Rounded(seconds, 1e3);
    totals["wallSeconds"] = Rounded(wall, 1e4);
    // Computed from the summed times, not as a mean of the days' speeds: 100 s in 10 s and 300 s
    // in 60 s give 5.7, where the mean would be 7.5.
    totals["speed"] = Rounded(Speed(seconds, wall), 10);
    totals["peakResidentKB"] = peak;
    totals["runGameSeconds"] = Rounded(run.gameSeconds, 1e3);
    totals["runWallSeconds"] = Rounded(run.wallSeconds, 1e4);
    totals["fullScreenAds"] = fullScreen;
    totals["houseAds"] = house;
    totals["tasks"] = ordered_json::object();
    for (const auto& [name, n] : tasks) totals["tasks"][name] = n;
    totals["classrooms"] = ordered_json::object();
    for (const auto& [name, n] : classrooms) totals["classrooms"][name] = n;
    // Needs both conditions: a run can fail after its last planned day, or end short of the plan.
    totals["completed"] = failure.empty() && completed == daysPlanned;
    if (!failure.empty()) totals["failure"] = failure;

    ordered_json report;
    report["days"] = std::move(list);
    report["totals"] = std::move(totals);
    report["seed"] = seed;
    return report.dump(2) + "\n";
}

bool AutoplayReport::Write(const std::string& path, const std::string& json) {
    if (engine::AtomicFile::Write(path, json)) return true;
    engine::Log::Error("autoplay: cannot write the report to " + path);
    return false;
}
