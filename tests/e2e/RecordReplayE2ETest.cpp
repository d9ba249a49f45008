// Record and replay end to end: an autoplayed run against the stand-in server, recorded with --record, is
// played back with --replay in a fresh data folder and gives the same report (what the game decided) and
// the same save file. A file that is not a recording of this game version, or is damaged, is refused with
// its reason and no run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ReportFields.h"
#include "tests/e2e/TempDir.h"
#include "tests/support/Files.h"
#include "tests/support/KitServerProcess.h"

namespace {

using e2e::TempDir;
using nlohmann::json;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// The limit holds for one launch of the game, so a test that records and then replays may take up
// to twice as long.
constexpr double kRunTimeoutSeconds = 300.0;

// The game replaying `file` into `data`.
e2e::GameProcess::Result Replay(const fs::path& file, const fs::path& data) {
    // The report goes into the data folder itself, where the caller reads it back beside the save
    // file.
    return e2e::GameProcess::Run(
        {"--replay", file.string(), "--data-dir", data.string(), "--report", (data / "report.json").string()},
        kRunTimeoutSeconds);
}

class RecordReplayE2E : public ::testing::Test {};

// The seed, day count, skill and time step are given to the recording run alone. The replay gets
// just the file, a folder and a report path, so whatever it matches must come from the recording.
TEST_F(RecordReplayE2E, AReplayedAutoplayRunGivesTheSameReportAndSave) {
    testsupport::KitServerProcess server;
    std::error_code error;
    // The demo data has to be in the server's folder before the server starts.
    fs::copy(CLASSDAY_DEMO_DATA_DIR, server.dataDir(), fs::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_TRUE(server.Start({"--region", "eea"})) << server.startError();
    TempDir recorded;
    const fs::path file = recorded.path() / "run.rec";
    const e2e::GameProcess::Result run =
        e2e::GameProcess::Run({"--headless", "--autoplay",
                               "--days",     "2",
                               "--seed",     "8",
                               "--skill",    "0.7",
                               "--dt",       "0.1",
                               "--data-dir", recorded.path().string(),
                               "--report",   (recorded.path() / "report.json").string(),
                               "--record",   file.string(),
                               "--set",      "web.kit=" + server.baseUrl(),
                               "--set",      "web.adservice=" + server.baseUrl()},
                              kRunTimeoutSeconds);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // With exceptions off, a missing or broken report parses to a discarded value, which the next
    // assertion reports as a plain test failure.
    const json original = json::parse(ReadFile(recorded.path() / "report.json"), nullptr, false);
    ASSERT_TRUE(original.is_object());
    // Makes sure there are days to compare, as two reports without any would match trivially.
    ASSERT_EQ(original["days"].size(), 2u);

    TempDir data;
    const e2e::GameProcess::Result replay = Replay(file, data.path());
    ASSERT_EQ(replay.exitCode, 0) << replay.Describe();
    // Both streams are joined so that the message is found whichever one carries it.
    EXPECT_EQ((replay.out + replay.err).find("it no longer follows the recording"), std::string::npos)
        << replay.Describe();
    const json replayed = json::parse(ReadFile(data.path() / "report.json"), nullptr, false);
    // A replay report that is not an object gives an empty array here, which cannot equal the
    // three elements of a two-day original.
    EXPECT_EQ(GameFields(replayed), GameFields(original));
    EXPECT_EQ(replayed["seed"], 8);
    const std::string save = ReadFile(data.path() / "SavedGame.json");
    // Two empty texts would also compare equal, so the save must hold something before the
    // comparison means anything.
    EXPECT_FALSE(save.empty());
    EXPECT_EQ(save, ReadFile(recorded.path() / "SavedGame.json"));
}

// One way to spoil a recording: name becomes the end of the test's name, and says is a piece of
// the message the game must print, not the whole of it.
struct BadFileCase {
    const char* name;
    std::function<std::string(const std::string& good)> make;  // the file's text from a good recording's
    const char* says;
};

// GoogleTest finds this by the parameter's type and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

// A good recording to spoil: a few frames of the game on its own, no server, no autoplay.
class RecordReplayRefusal : public ::testing::TestWithParam<BadFileCase> {
protected:
    // Runs for each case, so every case spoils a recording made by the same binary that will
    // refuse it. A failed assertion here keeps the test body from running.
    void SetUp() override {
        const e2e::GameProcess::Result run = e2e::GameProcess::Run(
            {"--headless", "--frames", "3", "--data-dir", recorded_.path().string(), "--record", good().string()},
            kRunTimeoutSeconds);
        ASSERT_EQ(run.exitCode, 0) << run.Describe();
    }
    fs::path good() const { return recorded_.path() / "good.rec"; }
    TempDir recorded_;
};

// Going through parse and dump keeps the result well-formed JSON, so the game meets the edited
// member as the fault and not broken syntax. The good text must itself parse, or this throws.
std::string Edited(const std::string& good, const std::function<void(json&)>& edit) {
    json j = json::parse(good);
    edit(j);
    return j.dump();
}

// Three things together show the refusal: exit status 2, the expected reason in the output, and no
// save file in a folder that held just the bad recording.
TEST_P(RecordReplayRefusal, IsRefusedWithItsReasonAndNoRun) {
    const BadFileCase c = GetParam();
    TempDir data;
    const fs::path file = data.path() / "bad.rec";
    WriteFile(file, c.make(ReadFile(good())));
    const e2e::GameProcess::Result replay = Replay(file, data.path());
    EXPECT_EQ(replay.exitCode, 2) << replay.Describe();
    EXPECT_NE((replay.out + replay.err).find(c.says), std::string::npos) << replay.Describe();
    EXPECT_FALSE(fs::exists(data.path() / "SavedGame.json")) << "no game was played";
}

// The first two cases spoil the raw text; the others stay valid JSON and change one member each.
// The last lambda turns the case name into the test's suffix, which GoogleTest allows only
// letters, digits and underscores in.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordReplayRefusal,
    ::testing::Values(
        BadFileCase{"NotJson", [](const std::string&) { return std::string("a log file, not a recording\n"); },
                    "is not a recording (not a JSON object"},
        BadFileCase{"CutShort", [](const std::string& good) { return good.substr(0, good.size() / 2); },
                    "damaged or cut short?"},
        BadFileCase{"OtherFile",
                    [](const std::string& good) { return Edited(good, [](json& j) { j.erase("format"); }); },
                    "is not a recording (no \"format\""},
        BadFileCase{"OtherGameVersion",
                    [](const std::string& good) { return Edited(good, [](json& j) { j["gameVersion"] = "0.0.1"; }); },
                    "was recorded by game version 0.0.1"},
        BadFileCase{"OtherFormatVersion",
                    [](const std::string& good) { return Edited(good, [](json& j) { j["formatVersion"] = 99; }); },
                    "is a recording of format 99"},
        BadFileCase{"DamagedFrame",
                    [](const std::string& good) {
                        // Writing through index 3 works for a shorter array too, because the
                        // library grows it and fills the gap with nulls. The braces build an
                        // object whose "keys" is an array holding 100000.
                        return Edited(good, [](json& j) { j["frames"][3] = {{"keys", {100000}}}; });
                    },
                    "is a damaged recording: "},
        BadFileCase{"DamagedClock",
                    [](const std::string& good) { return Edited(good, [](json& j) { j["clock"][0] = "noon"; }); },
                    "is a damaged recording: "},
        BadFileCase{"NoFrames",
                    [](const std::string& good) { return Edited(good, [](json& j) { j["frames"] = json::array(); }); },
                    "it holds no frames"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

}  // namespace
