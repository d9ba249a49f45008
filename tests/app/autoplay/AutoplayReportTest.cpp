// The report a run leaves behind: the days it completed, totals that add them up, and a failure that marks
// the run as not completed.
#include "app/autoplay/AutoplayReport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/storage/JsonHelpers.h"

namespace {

// Builds day records with known figures and checks what the report code makes of them: the JSON
// text, the one-line progress message and the file on disk. The helper derives several fields from
// the day number, so the expected totals can be worked out by hand. The JSON tests parse the text
// back and compare values rather than layout. The last test compares bytes, since the file must
// hold exactly the text it was given.
DayRecord Day(int day, const char* task, const char* room, double share, int cash, int reward, int coins) {
    DayRecord d;
    d.day = day;
    d.task = task;
    d.classroom = room;
    d.share = share;
    d.cash = cash;
    d.reward = reward;
    d.coins = coins;
    d.gameSeconds = 100.0 + day;
    d.wallSeconds = 0.5;
    d.residentKB = 50000 + day;
    d.peakResidentKB = 60000 + day;
    d.fullScreenAds = day % 2;
    d.houseAds = 1;
    d.completed = true;
    return d;
}

TEST(AutoplayReport, ListsCompletedDaysAndAddsThemUp) {
    // The coins run on from day to day: 750 + 50 = 800, then 800 + 666 + 100 = 1566, then 1566 +
    // 1000 + 150 = 2716. The second share is a float quotient widened to double, so its stray
    // digits would show without rounding.
    std::vector<DayRecord> days = {Day(1, "EXAM", "Classroom A", 0.75, 750, 50, 800),
                                   Day(2, "QUESTION", "Classroom B", 2.0f / 3.0f, 666, 100, 1566),
                                   Day(3, "EXAM", "Classroom A", 1.0, 1000, 150, 2716)};
    // Its zero coins come last and its peak of 60004 is the highest, so counting this day by
    // mistake would change both totals.
    DayRecord unfinished = Day(4, "TASKCHECK", "Classroom C", 0, 0, 0, 0);
    unfinished.completed = false;
    days.push_back(unfinished);

    const auto report = nlohmann::ordered_json::parse(AutoplayReport::ToJson(days, 4, 42, ""));
    ASSERT_EQ(report["days"].size(), 3u);
    const auto& second = report["days"][1];
    EXPECT_EQ(second["day"], 2);
    EXPECT_EQ(second["task"], "QUESTION");
    EXPECT_EQ(second["classroom"], "Classroom B");
    EXPECT_DOUBLE_EQ(second["share"].get<double>(), 0.6667) << "a float share is written with four decimals";
    EXPECT_EQ(second["cash"], 666);
    EXPECT_EQ(second["reward"], 100);
    EXPECT_EQ(second["coins"], 1566);
    for (const char* key : {"gameSeconds", "fullScreenAds", "houseAds"}) EXPECT_TRUE(second.contains(key)) << key;

    const auto& totals = report["totals"];
    EXPECT_EQ(totals["daysPlanned"], 4);
    EXPECT_EQ(totals["daysCompleted"], 3);
    EXPECT_EQ(totals["cash"], 750 + 666 + 1000);
    EXPECT_EQ(totals["rewards"], 300);
    EXPECT_EQ(totals["coins"], 2716) << "the coins after the last completed day";
    // 101 + 102 + 103 from the helper's 100 + day.
    EXPECT_DOUBLE_EQ(totals["gameSeconds"].get<double>(), 306.0);
    // Only the odd days 1 and 3 carry one, as the helper sets day % 2.
    EXPECT_EQ(totals["fullScreenAds"], 2);
    EXPECT_EQ(totals["houseAds"], 3);
    // 102 game seconds over 0.5 wall seconds; the total below is 306 / 1.5, which gives the same
    // ratio.
    EXPECT_DOUBLE_EQ(second["speed"].get<double>(), 204.0) << "game seconds per wall second";
    EXPECT_EQ(second["residentKB"], 50002);
    EXPECT_DOUBLE_EQ(totals["wallSeconds"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(totals["speed"].get<double>(), 204.0);
    EXPECT_EQ(totals["peakResidentKB"], 60003) << "the highest peak of the completed days";
    EXPECT_EQ(totals["tasks"]["EXAM"], 2);
    EXPECT_EQ(totals["tasks"]["QUESTION"], 1);
    EXPECT_EQ(totals["classrooms"]["Classroom A"], 2);
    EXPECT_FALSE(totals["completed"]) << "one planned day is missing";
    EXPECT_EQ(report["seed"], 42);
}

TEST(AutoplayReport, AFailedRunSaysWhy) {
    const auto report = nlohmann::ordered_json::parse(
        AutoplayReport::ToJson({Day(1, "EXAM", "A", 1, 1000, 50, 1050)}, 1, 7, "watchdog: no progress"));
    // The single planned day was completed, so only the failure text can turn this false.
    EXPECT_FALSE(report["totals"]["completed"]);
    EXPECT_EQ(report["totals"]["failure"], "watchdog: no progress");

    const auto done =
        nlohmann::ordered_json::parse(AutoplayReport::ToJson({Day(1, "EXAM", "A", 1, 1000, 50, 1050)}, 1, 7, ""));
    EXPECT_TRUE(done["totals"]["completed"]);
    EXPECT_FALSE(done["totals"].contains("failure"));
    // With no days each sum is zero, which makes the speed a 0 / 0 case.
    const auto empty = nlohmann::ordered_json::parse(AutoplayReport::ToJson({}, 2, 1, ""));
    EXPECT_EQ(empty["days"].size(), 0u);
    EXPECT_EQ(empty["totals"]["speed"], 0.0) << "no wall time measured, no speed (never a division by zero)";
}

TEST(AutoplayReport, ProgressLineNamesTheDay) {
    EXPECT_EQ(AutoplayReport::ProgressLine(Day(3, "EXAM", "Classroom B", 0.75, 750, 150, 2050)),
              "day 3: EXAM in Classroom B, share 0.75, cash 750, coins 2050");
    // The same four-decimal rounding as in the JSON, while 0.75 above gets no padding zeros.
    EXPECT_EQ(AutoplayReport::ProgressLine(Day(1, "QUESTION", "R", 2.0f / 3.0f, 666, 50, 716)),
              "day 1: QUESTION in R, share 0.6667, cash 666, coins 716");
}

TEST(AutoplayReport, WritesTheWholeFile) {
    std::string dir = (std::filesystem::temp_directory_path() / "classday-report-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and the paths below must be built after it.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/report.json";
    const std::string json = AutoplayReport::ToJson({Day(1, "EXAM", "A", 1, 1000, 50, 1050)}, 1, 5, "");
    ASSERT_TRUE(AutoplayReport::Write(path, json));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), json);
    // The parent folders do not exist, and the failure has to come back as false.
    EXPECT_FALSE(AutoplayReport::Write(dir + "/missing/folder/report.json", json));
    std::filesystem::remove_all(dir);
}

}  // namespace
