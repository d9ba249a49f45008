// The long run: `classday --headless --autoplay` plays 100 school days in one process against the stand-in
// kit server with the demo data. Meant for a build with AddressSanitizer and UBSan (label "soak"), where
// a memory fault, a leak at exit or undefined behaviour anywhere along the hundred days ends the run with
// a report; in any build it checks that the run completes clean: a zero exit, no sanitizer report, no
// error in the log, every day played and paid, and the save file at the day after the last.
//
// CLASSDAY_SOAK_DAYS changes the number of days, CLASSDAY_SOAK_TIMEOUT the time limit of the run (seconds).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/TempDir.h"
#include "tests/support/Files.h"
#include "tests/support/KitServerProcess.h"

namespace {

using e2e::TempDir;
using testsupport::ReadFile;

namespace fs = std::filesystem;
using nlohmann::json;

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtod(text, nullptr) : fallback;
}

// The lines of `text` that contain any of `marks`, for the failure message.
std::vector<std::string> LinesWith(const std::string& text, const std::vector<std::string>& marks) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        for (const std::string& mark : marks)
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
    return found;
}

TEST(SoakE2E, AHundredDaysInOneRunCompleteClean) {
    const int days = static_cast<int>(EnvNumber("CLASSDAY_SOAK_DAYS", 100));
    const double timeout = EnvNumber("CLASSDAY_SOAK_TIMEOUT", 540);
    // Outside the test script, still stop at the first undefined behaviour so that it fails the exit code.
    setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1", 0);

    testsupport::KitServerProcess server;
    std::error_code copyError;
    fs::copy(CLASSDAY_DEMO_DATA_DIR, server.dataDir(), fs::copy_options::recursive, copyError);
    ASSERT_FALSE(copyError) << "cannot copy the demo data: " << copyError.message();
    ASSERT_TRUE(server.Start({"--region", "eea"})) << server.startError();

    TempDir data;
    ASSERT_FALSE(data.path().empty());
    const fs::path report = data.path() / "report.json";
    const auto start = std::chrono::steady_clock::now();
    const e2e::GameProcess::Result run = e2e::GameProcess::Run(
        {"--headless", "--autoplay", "--days", std::to_string(days), "--seed", "100", "--dt", "0.1", "--data-dir",
         data.path().string(), "--report", report.string(), "--set", "web.kit=" + server.baseUrl(), "--set",
         "web.adservice=" + server.baseUrl(), "--verbose"},  // the save warning is read from the console
        timeout);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "soak: " << days << " days in " << seconds << " s" << std::endl;
    RecordProperty("soak_seconds", std::to_string(seconds));

    ASSERT_FALSE(run.timedOut) << "the run outlived " << timeout << " s\n" << run.Describe();
    const std::vector<std::string> sanitizer =
        LinesWith(run.err, {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: "});
    EXPECT_TRUE(sanitizer.empty()) << ::testing::PrintToString(sanitizer) << "\n" << run.Describe();
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const std::vector<std::string> errors = LinesWith(run.out + run.err, {"[error]"});
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    EXPECT_EQ(run.err.find("Save file modification detected"), std::string::npos);

    const json played = json::parse(ReadFile(report), nullptr, false);
    ASSERT_TRUE(played.is_object()) << "no report";
    ASSERT_EQ(played["days"].size(), static_cast<size_t>(days));
    EXPECT_TRUE(played["totals"]["completed"]) << played["totals"].dump();
    int coins = 0, day = 1, houseAds = 0;
    for (const json& d : played["days"]) {
        EXPECT_EQ(d["day"], day++);
        coins += d["cash"].get<int>() + d["reward"].get<int>();
        EXPECT_EQ(d["coins"], coins) << d.dump();
        houseAds += d["houseAds"].get<int>();
    }
    EXPECT_GT(houseAds, 0) << "the cross-promotion ran along";
    const json save = json::parse(ReadFile(data.path() / "SavedGame.json"), nullptr, false);
    ASSERT_TRUE(save.is_object()) << "no save file";
    EXPECT_EQ(save["Level"], days + 1);
    EXPECT_EQ(save["Coins"], coins);
}

}  // namespace
