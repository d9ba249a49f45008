// Whole days end to end: `classday-kit-server` with the demo data and `classday --headless --autoplay` as
// real processes. Each run starts in a fresh data folder, plays from the splash screen through the
// requested days, and leaves its report, its log and its save file behind for the checks: every day
// completed, the coins of the report are the saved coins and the sum of the days' payouts and rewards,
// consent is asked inside the EEA only, the game plays on without any server, a second start carries on
// from the saved day and coins, and a seed plays the same days however slowly the server answers. Headless
// runs are in lockstep with their transfers, so none of this depends on how fast the machine plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/DeadAddress.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ReportFields.h"
#include "tests/e2e/TempDir.h"
#include "tests/support/Files.h"
#include "tests/support/KitServerProcess.h"

namespace {

using e2e::DeadAddress;
using e2e::TempDir;
using testsupport::ReadFile;

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kRunTimeoutSeconds = 300.0;
// Frames of a tenth of a second: five physics steps each, so a day takes a few seconds.
constexpr const char* kFrameSeconds = "0.1";

struct GameRun {
    e2e::GameProcess::Result process;
    json report;
    json save;
    std::string log;
};

class AutoplayE2E : public ::testing::Test {
protected:
    // The stand-in server with the demo data; `region` is its region-check answer.
    bool StartServer(testsupport::KitServerProcess& server, const std::string& region,
                     const std::vector<std::string>& more = {}) {
        std::error_code error;
        fs::copy(CLASSDAY_DEMO_DATA_DIR, server.dataDir(), fs::copy_options::recursive, error);
        if (error) {
            ADD_FAILURE() << "cannot copy the demo data: " << error.message();
            return false;
        }
        std::vector<std::string> arguments = {"--region", region};
        arguments.insert(arguments.end(), more.begin(), more.end());
        if (!server.Start(arguments)) {
            ADD_FAILURE() << "the kit server did not start: " << server.startError();
            return false;
        }
        return true;
    }

    static std::vector<std::string> Arguments(const fs::path& data, int days, uint64_t seed, const std::string& base) {
        return {"--headless", "--autoplay",
                "--days",     std::to_string(days),
                "--seed",     std::to_string(seed),
                "--dt",       kFrameSeconds,
                "--data-dir", data.string(),
                "--report",   (data / "report.json").string(),
                "--log-file", (data / "game.log").string(),
                "--set",      "web.kit=" + base,
                "--set",      "web.adservice=" + base,
                "--verbose"};  // a failure's description then shows the whole log's tail
    }

    static GameRun Collect(e2e::GameProcess::Result result, const fs::path& data) {
        GameRun run;
        run.process = std::move(result);
        run.report = json::parse(ReadFile(data / "report.json"), nullptr, false);
        run.save = json::parse(ReadFile(data / "SavedGame.json"), nullptr, false);
        run.log = ReadFile(data / "game.log");
        return run;
    }

    static GameRun Play(const fs::path& data, int days, uint64_t seed, const std::string& base) {
        return Collect(e2e::GameProcess::Run(Arguments(data, days, seed, base), kRunTimeoutSeconds), data);
    }

    // Every day completed; the report's coins are the saved coins and `coinsBefore` plus the days' payouts
    // and rewards.
    static void ExpectCompleted(const GameRun& run, int days, int coinsBefore = 0) {
        ASSERT_EQ(run.process.exitCode, 0) << run.process.Describe();
        ASSERT_TRUE(run.report.is_object()) << "no report";
        ASSERT_EQ(run.report["days"].size(), static_cast<size_t>(days));
        EXPECT_TRUE(run.report["totals"]["completed"]);
        int coins = coinsBefore;
        for (const json& day : run.report["days"]) {
            coins += day["cash"].get<int>() + day["reward"].get<int>();
            EXPECT_EQ(day["coins"], coins) << day.dump();
            EXPECT_GE(day["share"].get<double>(), 0.0);
            EXPECT_LE(day["share"].get<double>(), 1.0);
        }
        EXPECT_EQ(run.report["totals"]["coins"], coins);
        ASSERT_TRUE(run.save.is_object()) << "no save file";
        EXPECT_EQ(run.save["Coins"], coins) << "the report's coins are the saved coins";
        for (const json& day : run.report["days"])
            EXPECT_NE(run.process.out.find("autoplay: day " + std::to_string(day["day"].get<int>()) + ": " +
                                           day["task"].get<std::string>()),
                      std::string::npos)
                << run.process.out;
    }
};

TEST_F(AutoplayE2E, SeveralSeedsMeetEveryTaskAndSeveralClassrooms) {
    constexpr int kDays = 4;
    testsupport::KitServerProcess server;
    ASSERT_TRUE(StartServer(server, "other"));
    // Seeds whose days, between them, meet each task and several classrooms.
    const std::vector<uint64_t> seeds = {1, 7, 8};
    std::vector<TempDir> dirs(seeds.size());
    std::vector<std::future<GameRun>> runs;
    for (size_t i = 0; i < seeds.size(); ++i)
        runs.push_back(std::async(std::launch::async, Play, dirs[i].path(), kDays, seeds[i], server.baseUrl()));

    std::set<std::string> tasks, classrooms;
    int fullScreenAds = 0, houseAds = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(seeds[i]));
        const GameRun run = runs[i].get();
        ExpectCompleted(run, kDays);
        if (!run.report.is_object()) continue;
        EXPECT_EQ(run.report["seed"], seeds[i]);
        for (const json& day : run.report["days"]) {
            tasks.insert(day["task"].get<std::string>());
            classrooms.insert(day["classroom"].get<std::string>());
            fullScreenAds += day["fullScreenAds"].get<int>();
            houseAds += day["houseAds"].get<int>();
        }
    }
    EXPECT_EQ(tasks, (std::set<std::string>{"EXAM", "QUESTION", "TASKCHECK"}));
    EXPECT_GE(classrooms.size(), 2u);
    EXPECT_GT(fullScreenAds, 0) << "paid full-screen ads were shown";
    EXPECT_GT(houseAds, 0) << "house ads were shown";
}

// Headless runs join their transfers on fixed frames, so a server that answers the same way but slowly (150 ms
// on every reply, hundreds of frames at headless speed) changes nothing the game decides: the same days, ads
// and game seconds, and the same save at the end.
TEST_F(AutoplayE2E, ASeedPlaysTheSameDaysHoweverSlowlyTheServerAnswers) {
    constexpr int kDays = 2;
    constexpr uint64_t kSeed = 7;
    testsupport::KitServerProcess prompt, slow;
    ASSERT_TRUE(StartServer(prompt, "other"));
    ASSERT_TRUE(StartServer(slow, "other", {"--fault", "*=latency:150"}));
    TempDir promptData, slowData;
    auto promptPlay = std::async(std::launch::async, Play, promptData.path(), kDays, kSeed, prompt.baseUrl());
    const GameRun slowRun = Play(slowData.path(), kDays, kSeed, slow.baseUrl());
    const GameRun promptRun = promptPlay.get();
    ExpectCompleted(promptRun, kDays);
    ExpectCompleted(slowRun, kDays);
    EXPECT_EQ(GameFields(promptRun.report), GameFields(slowRun.report));
    EXPECT_GT(promptRun.report["totals"]["houseAds"], 0) << "the days the seed repeats show house ads";
    EXPECT_EQ(promptRun.save, slowRun.save);
}

struct ConsentCase {
    const char* region;
    const char* status;
    bool dialog;
};

class AutoplayConsent : public AutoplayE2E, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AutoplayConsent, AsksForConsentOnlyInsideTheEea) {
    const ConsentCase c = GetParam();
    testsupport::KitServerProcess server;
    ASSERT_TRUE(StartServer(server, c.region));
    TempDir data;
    const GameRun run = Play(data.path(), 1, 5, server.baseUrl());
    ExpectCompleted(run, 1);
    EXPECT_NE(run.log.find(std::string("Region Status : ") + c.status), std::string::npos);
    EXPECT_EQ(run.log.find("autoplay: accepted the consent dialog") != std::string::npos, c.dialog);
    EXPECT_NE(run.log.find("consent given"), std::string::npos) << "the ad network was started with consent";
}

INSTANTIATE_TEST_SUITE_P(Regions, AutoplayConsent,
                         ::testing::Values(ConsentCase{"eea", "InEEA", true}, ConsentCase{"other", "NotInEEA", false}));

TEST_F(AutoplayE2E, PlaysEveryDayWithNoServerAtAll) {
    TempDir data;
    const GameRun run = Play(data.path(), 2, 8, DeadAddress());
    ExpectCompleted(run, 2);
    EXPECT_NE(run.log.find("Region Status : Validate EEA region status via Google service error: "), std::string::npos);
    EXPECT_EQ(run.report["totals"]["houseAds"], 0) << "no catalogue, no house ads";
}

// Without --verbose the console is the player's: the day lines, the summary and errors (a report that
// cannot be written); every other line, warnings (an unknown quality level) included, is in the --log-file.
TEST_F(AutoplayE2E, TheConsoleShowsTheDaysAndErrorsAndTheLogFileTheRest) {
    TempDir data;
    std::vector<std::string> arguments = Arguments(data.path(), 1, 8, DeadAddress());
    arguments.erase(std::find(arguments.begin(), arguments.end(), "--verbose"));
    const auto report = std::find(arguments.begin(), arguments.end(), "--report");
    ASSERT_NE(report, arguments.end());
    *std::next(report) = (data.path() / "missing" / "report.json").string();
    arguments.insert(arguments.end(), {"--quality", "Cinematic"});  // a warning: no such level
    const e2e::GameProcess::Result run = e2e::GameProcess::Run(arguments, kRunTimeoutSeconds);
    ASSERT_FALSE(run.timedOut) << run.Describe();
    const auto lines = [](const std::string& text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    };
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 2u) << run.Describe();
    EXPECT_EQ(out[0].rfind("autoplay: day 1: ", 0), 0u) << out[0];
    EXPECT_EQ(out[1].rfind("autoplay: 1 of 1 days completed", 0), 0u) << out[1];
    const std::vector<std::string> err = lines(run.err);
    for (const std::string& line : err) EXPECT_EQ(line.rfind("[error] ", 0), 0u) << line;
    EXPECT_NE(run.err.find("[error] autoplay: cannot write the report to "), std::string::npos) << run.err;

    const std::string log = ReadFile(data.path() / "game.log");
    for (const std::string& line : err) EXPECT_NE(log.find(line), std::string::npos) << line;
    for (const char* line : {"[info] scene SplashScreen", "[warning] --quality: no level 'Cinematic'", "[debug] Web: "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(AutoplayE2E, ASecondStartCarriesOnFromTheSavedDayAndCoins) {
    testsupport::KitServerProcess server;
    ASSERT_TRUE(StartServer(server, "other"));
    TempDir data;
    const GameRun first = Play(data.path(), 1, 21, server.baseUrl());
    ExpectCompleted(first, 1);
    ASSERT_TRUE(first.save.is_object());
    const int coins = first.save["Coins"];
    EXPECT_EQ(first.save["Level"], 2);

    const GameRun second = Play(data.path(), 1, 22, server.baseUrl());
    ExpectCompleted(second, 1, coins);
    ASSERT_TRUE(second.report.is_object());
    EXPECT_EQ(second.report["days"][0]["day"], 2) << "the saved day carried over";
    EXPECT_EQ(second.save["Level"], 3);
    // A save file that failed its digest check would have been reset to day 1 and no coins.
    EXPECT_EQ(second.log.find("Save file modification detected"), std::string::npos) << "the digest check passed";
}

}  // namespace
