// Every request the game makes of the kit server and of the ad service, against every fault the stand-in
// server can inject: the game plays its day to the end, logs the failure the way the kit logs it, and keeps
// the settings it had before the request. Each pair (request, fault) is one test, so that ctest spreads the
// matrix over the cores; each runs its own server and a one-day autoplay in a fresh data folder.
//
// What "the settings it had" means is made visible per request: the served data of the request under test
// differs from what the game ships with (ads off for the project, the level-complete placement off, another
// banner and key, a region outside the EEA), so that a reply that got through would show in the log; a
// fault-free case of each request proves that it does. The media downloads start from a stale copy of every
// file in the cache, which must still be the one in place after a failed download.
//
// Refusing connections is a matter of the address, not of a path: the kit server's refusal is its first
// request (the project record) refused, with the mediation data and the project list that follow it; the
// ad service's is the region check. The placements, the ad files and the media are never asked for when
// the kit server refuses, so they have no refusal case of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/crosspromo/OrvikAdsCache.h"
#include "tests/e2e/DeadAddress.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/TempDir.h"
#include "tests/support/Files.h"
#include "tests/support/KitServerProcess.h"

namespace {

using e2e::DeadAddress;
using e2e::TempDir;
using testsupport::ReadFile;
using testsupport::WriteFile;

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kRunTimeoutSeconds = 120.0;
// A fifth of a second per frame plays the day in about a second.
constexpr const char* kFrameSeconds = "0.2";
// Transfer limits of the stalled and trickling cases (the shipped ones are 10 and 30 seconds). A headless
// run joins every transfer on the frame after it was sent, so the stalled request gives up after these
// limits on that frame, however fast or slow the machine plays the day around it.
constexpr const char* kConnectTimeout = "0.25";
constexpr const char* kTotalTimeout = "0.5";
constexpr const char* kTail = "17 - Platform: Google";
constexpr const char* kMediaPrefix = "/orvikads/ads/";
constexpr auto kStaleAge = std::chrono::hours(200);  // older than the cache's 168 hours

enum class Endpoint { Project, Placements, MediationData, Region, ProjectList, AdFiles, Media };
enum class Fault { None, Refused, Status, ErrorText, NonJson, Truncate, Drop, Stall, Trickle };

const char* NameOf(Endpoint e) {
    switch (e) {
        case Endpoint::Project:
            return "Project";
        case Endpoint::Placements:
            return "Placements";
        case Endpoint::MediationData:
            return "MediationData";
        case Endpoint::Region:
            return "Region";
        case Endpoint::ProjectList:
            return "ProjectList";
        case Endpoint::AdFiles:
            return "AdFiles";
        case Endpoint::Media:
            return "Media";
    }
    return "?";
}

const char* NameOf(Fault f) {
    switch (f) {
        case Fault::None:
            return "None";
        case Fault::Refused:
            return "Refused";
        case Fault::Status:
            return "Status500";
        case Fault::ErrorText:
            return "ErrorText";
        case Fault::NonJson:
            return "NonJson";
        case Fault::Truncate:
            return "Truncate";
        case Fault::Drop:
            return "Drop";
        case Fault::Stall:
            return "Stall";
        case Fault::Trickle:
            return "Trickle";
    }
    return "?";
}

// The request path of an endpoint; the media are every file under kMediaPrefix.
const char* PathOf(Endpoint e) {
    switch (e) {
        case Endpoint::Project:
            return "/gdk/fetchproject.php";
        case Endpoint::Placements:
            return "/gdk/fetchadplacements.php";
        case Endpoint::MediationData:
            return "/em/fetchServerAdIds.php";
        case Endpoint::Region:
            return "/getconfig/pubvendors";
        case Endpoint::ProjectList:
            return "/orvikads/scripts/fetchcpproject.php";
        case Endpoint::AdFiles:
            return "/orvikads/scripts/fetchcpadurl.php";
        case Endpoint::Media:
            return kMediaPrefix;
    }
    return "";
}

// The stand-in server's fault text; none for no fault and for a refused connection.
const char* FaultTextOf(Fault f) {
    switch (f) {
        case Fault::Status:
            return "status:500";
        case Fault::ErrorText:
            return "error-text";
        case Fault::NonJson:
            return "nonjson";
        case Fault::Truncate:
            return "truncate";
        case Fault::Drop:
            return "drop";
        case Fault::Stall:
            return "latency:20000";
        case Fault::Trickle:
            return "trickle:8";  // a byte every eighth of a second
        default:
            return nullptr;
    }
}

bool IsTransferFailure(Fault f) {
    return f == Fault::Refused || f == Fault::Status || f == Fault::Drop || f == Fault::Stall || f == Fault::Trickle;
}

// The beginning of the web client's error text for a failed transfer.
std::string TransferError(Fault f) {
    switch (f) {
        case Fault::Refused:
            return "Failed to connect to 127.0.0.1 port ";
        case Fault::Status:
            return "HTTP/1.1 500 Internal Server Error";
        case Fault::Drop:
            return "transfer closed with ";
        case Fault::Stall:
        case Fault::Trickle:
            return "Operation timed out after ";
        default:
            return {};
    }
}

// What the kit logs when the request of `e` meets `f`: each entry must appear in the log.
std::vector<std::string> ExpectedLines(Endpoint e, Fault f) {
    if (IsTransferFailure(f)) {
        const std::string error = TransferError(f);
        switch (e) {
            case Endpoint::Project:
                if (f == Fault::Refused) return {"RozoVuvOze: " + error, "Brannock: " + error};
                return {"RozoVuvOze: " + error};
            case Endpoint::Placements:
                return {"RozoVuvOze: " + error};
            case Endpoint::Region:
                return {"Brannock: Region Status : Validate EEA region status via Google service error: " + error};
            case Endpoint::Media:
                return {"Brannock: Ads download Failed." + error};  // no separator
            default:
                return {"Brannock: " + error};
        }
    }
    const bool errorText = f == Fault::ErrorText;
    switch (e) {
        case Endpoint::Project:
            return {errorText
                        ? std::string("RozoVuvOze: Project record not synced to server for Project ID: ") + kTail
                        : "RozoVuvOze: The project record reply is not a JSON object; keeping the shipped settings"};
        case Endpoint::Placements:
            return {errorText ? std::string("RozoVuvOze: Project ad placements were not synced to server for Project "
                                            "ID: ") +
                                    kTail
                              : "RozoVuvOze: The ad placements reply holds no placement list; keeping the shipped "
                                "placements"};
        case Endpoint::MediationData:
            if (errorText) return {"Brannock: Invalid Request! Signature mismatch."};
            if (f == Fault::NonJson)
                return {
                    "Brannock: The mediation data reply has fewer than two lines; mediation "
                    "not started"};
            return {"Brannock: The mediation data reply cannot be read; using the shipped settings"};
        case Endpoint::Region:
            return {"Brannock: Region Status : Unknown"};
        case Endpoint::ProjectList:
            if (errorText) return {};  // an error text ends the start-up without a word
            return {"Brannock: Cross-promotion project list is not in the expected form: "};
        case Endpoint::AdFiles:
            if (errorText) return {"Brannock: Invalid Request! Signature mismatch."};
            return {"Brannock: Cross-promotion ad-file list is not in the expected form: "};
        case Endpoint::Media:
            return {"Brannock: Ads download Failed.Refused download: "};
    }
    return {};
}

struct FaultCase {
    Endpoint endpoint;
    Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << NameOf(c.endpoint) << " with " << NameOf(c.fault);
}

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info) {
    return std::string(NameOf(info.param.endpoint)) + "_" + NameOf(info.param.fault);
}

std::vector<FaultCase> AllCases() {
    std::vector<FaultCase> cases;
    for (Endpoint e : {Endpoint::Project, Endpoint::Placements, Endpoint::MediationData, Endpoint::Region,
                       Endpoint::ProjectList, Endpoint::AdFiles, Endpoint::Media}) {
        for (Fault f : {Fault::None, Fault::Refused, Fault::Status, Fault::ErrorText, Fault::NonJson, Fault::Truncate,
                        Fault::Drop, Fault::Stall, Fault::Trickle}) {
            const bool refusable = e == Endpoint::Project || e == Endpoint::Region;
            if (f == Fault::Refused && !refusable) continue;
            cases.push_back({e, f});
        }
    }
    return cases;
}

// A cached media file as the run found it.
struct CachedFile {
    std::string bytes;
    fs::file_time_type written;
};

struct GameRun {
    e2e::GameProcess::Result process;
    json report;
    std::string log;
    std::vector<std::string> requestPaths;  // what reached the server, in order
    std::map<fs::path, CachedFile> cacheBefore;
    fs::path data;

    bool Logged(const std::string& text) const { return log.find(text) != std::string::npos; }
    bool Requested(const std::string& pathOrPrefix) const {
        for (const std::string& path : requestPaths)
            if (path.starts_with(pathOrPrefix)) return true;
        return false;
    }
    int HouseAds() const { return report.is_object() ? report["totals"]["houseAds"].get<int>() : -1; }
};

class FaultMatrixE2E : public ::testing::TestWithParam<FaultCase> {
protected:
    // The demo data, with the served data of the endpoint under test changed so that a reply that gets
    // through shows in the log (see ExpectApplied).
    void ServeData(Endpoint e) {
        std::error_code error;
        fs::copy(CLASSDAY_DEMO_DATA_DIR, server_.dataDir(), fs::copy_options::recursive, error);
        ASSERT_FALSE(error) << "cannot copy the demo data: " << error.message();
        if (e == Endpoint::Project) {
            json project = json::parse(ReadFile(server_.dataDir() / "gdk/projects/17.json"));
            project["Record"]["ShowAds"] = false;
            WriteFile(server_.dataDir() / "gdk/projects/17.json", project.dump());
        }
        if (e == Endpoint::Placements) {
            json placements = json::parse(ReadFile(server_.dataDir() / "gdk/placements/17.json"));
            for (json& p : placements["Data"])
                if (p["Placement"] == "LevelComplete") p["Use"] = 0;
            WriteFile(server_.dataDir() / "gdk/placements/17.json", placements.dump());
        }
        if (e == Endpoint::MediationData) {
            json ids = json::parse(ReadFile(server_.dataDir() / "em/adids/17.json"));
            for (json& b : ids["BannerData"])
                if (b["Platform"] == "Google") b["BannerSize"] = 1;  // LARGE; the shipped size is SMART
            for (json& id : ids["AdIdData"])
                if (id["Platform"] == "Google" && id["Network"] == "ISKey") id["AdKey"] = "1c4e9d2b7f0a3";
            WriteFile(server_.dataDir() / "em/adids/17.json", ids.dump());
        }
    }

    std::vector<std::string> FaultArguments(Endpoint e, Fault f) const {
        std::vector<std::string> args = {"--region", "other"};
        const char* faultText = FaultTextOf(f);
        if (!faultText) return args;
        if (e != Endpoint::Media) {
            args.insert(args.end(), {"--fault", std::string(PathOf(e)) + "=" + faultText});
            return args;
        }
        const fs::path media = server_.dataDir() / "orvikads/ads";
        for (const auto& entry : fs::recursive_directory_iterator(media)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = fs::relative(entry.path(), media).generic_string();
            args.insert(args.end(), {"--fault", kMediaPrefix + relative + "=" + faultText});
        }
        return args;
    }

    // A copy of every medium in the game's cache, written long enough ago to be downloaded again.
    static std::map<fs::path, CachedFile> SeedStaleCache(const fs::path& media, const fs::path& cache) {
        std::map<fs::path, CachedFile> seeded;
        const auto stale = fs::file_time_type::clock::now() - kStaleAge;
        for (const auto& entry : fs::recursive_directory_iterator(media)) {
            if (!entry.is_regular_file()) continue;
            const fs::path target = cache / fs::relative(entry.path(), media);
            fs::create_directories(target.parent_path());
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            fs::last_write_time(target, stale);
            seeded[target] = {ReadFile(target), fs::last_write_time(target)};
        }
        return seeded;
    }

    GameRun Play(Endpoint e, Fault f) {
        GameRun run;
        ServeData(e);
        if (::testing::Test::HasFatalFailure()) return run;
        if (!server_.Start(FaultArguments(e, f))) {
            ADD_FAILURE() << "the kit server did not start: " << server_.startError();
            return run;
        }
        run.data = data_.path();
        if (e == Endpoint::Media)
            run.cacheBefore = SeedStaleCache(server_.dataDir() / "orvikads/ads",
                                             run.data / OrvikInteractive::OrvikAds::OrvikAdsCache::kFolderName);

        const bool refused = f == Fault::Refused;
        const std::string kit = refused && e == Endpoint::Project ? DeadAddress() : server_.baseUrl();
        const std::string adService = refused && e == Endpoint::Region ? DeadAddress() : server_.baseUrl();
        const bool waitsForLimit = f == Fault::Stall || f == Fault::Trickle;
        std::vector<std::string> args = {"--headless", "--autoplay",
                                         "--days",     "1",
                                         "--seed",     "5",
                                         "--dt",       kFrameSeconds,
                                         "--data-dir", run.data.string(),
                                         "--report",   (run.data / "report.json").string(),
                                         "--log-file", (run.data / "game.log").string(),
                                         "--set",      "web.kit=" + kit,
                                         "--set",      "web.adservice=" + adService,
                                         "--verbose"};  // a failure's description shows the log's tail
        if (waitsForLimit) {
            args.insert(args.end(), {"--set", std::string("web.connectTimeout=") + kConnectTimeout, "--set",
                                     std::string("web.totalTimeout=") + kTotalTimeout});
        }
        run.process = e2e::GameProcess::Run(args, kRunTimeoutSeconds);
        run.report = json::parse(ReadFile(run.data / "report.json"), nullptr, false);
        run.log = ReadFile(run.data / "game.log");
        for (const std::string& line : server_.RequestLogLines()) {
            const json entry = json::parse(line, nullptr, false);
            if (entry.is_object() && entry.contains("path")) run.requestPaths.push_back(entry["path"]);
        }
        return run;
    }

    // The run ended by itself, well, with its days played.
    static void ExpectDayPlayed(const GameRun& run) {
        ASSERT_FALSE(run.process.timedOut) << run.process.Describe();
        ASSERT_EQ(run.process.exitCode, 0) << run.process.Describe();
        ASSERT_TRUE(run.report.is_object()) << "no report\n" << run.process.Describe();
        EXPECT_EQ(run.report["totals"]["daysCompleted"], 1);
        EXPECT_TRUE(run.report["totals"]["completed"]);
        EXPECT_NE(run.process.out.find("autoplay: day 1: "), std::string::npos) << run.process.Describe();
    }

    // A fault-free run shows each served change: the observables of ExpectKept tell a reply from none.
    static void ExpectApplied(Endpoint e, const GameRun& run) {
        switch (e) {
            case Endpoint::Project:
                EXPECT_TRUE(
                    run.Logged(std::string("RozoVuvOze: Project record fetched from server for Project ID: ") + kTail));
                EXPECT_TRUE(run.Logged("RozoVuvOze: Ads are turned off for this Project !"));
                break;
            case Endpoint::Placements:
                EXPECT_TRUE(run.Logged(
                    std::string("RozoVuvOze: Project ad placements fetched from server for Project ID: ") + kTail));
                EXPECT_TRUE(run.Logged("RozoVuvOze: Ads are turned off for this Placement !"));
                break;
            case Endpoint::MediationData:
                EXPECT_TRUE(run.Logged("Brannock: Mediation data fetched from server !"));
                EXPECT_TRUE(run.Logged("AdNetwork: started with an app key of 13 characters"));
                EXPECT_TRUE(run.Logged("AdNetwork: loading a LARGE banner at BOTTOM"));
                break;
            case Endpoint::Region:
                EXPECT_TRUE(run.Logged("Brannock: Region Status : NotInEEA"));
                EXPECT_FALSE(run.Logged("autoplay: accepted the consent dialog")) << "no dialog outside the EEA";
                break;
            case Endpoint::ProjectList:
            case Endpoint::AdFiles:
                EXPECT_TRUE(run.Requested(kMediaPrefix)) << "the catalogue was built and its media asked for";
                EXPECT_GT(run.HouseAds(), 0);
                break;
            case Endpoint::Media: {
                EXPECT_TRUE(run.Logged("Brannock: Ads download Complete."));
                int replaced = 0;
                for (const auto& [path, before] : run.cacheBefore)
                    if (fs::exists(path) && fs::last_write_time(path) != before.written) ++replaced;
                EXPECT_GT(replaced, 0) << "stale copies were downloaded again";
                EXPECT_GT(run.HouseAds(), 0);
                break;
            }
        }
    }

    // What the game had before the faulty request is still in force, and nothing of the reply was taken.
    static void ExpectKept(Endpoint e, Fault f, const GameRun& run) {
        switch (e) {
            case Endpoint::Project:
                EXPECT_FALSE(run.Logged("Project record fetched from server"));
                EXPECT_FALSE(run.Logged("Ads are turned off for this Project !")) << "the shipped switch stays on";
                EXPECT_FALSE(run.Requested(PathOf(Endpoint::Placements))) << "no placements without a project record";
                // The shipped log switch stays on, and the mediation starts on the first ad call instead.
                EXPECT_TRUE(run.Logged("Brannock: Initializing Mediation!"));
                break;
            case Endpoint::Placements:
                EXPECT_TRUE(
                    run.Logged(std::string("RozoVuvOze: Project record fetched from server for Project ID: ") + kTail));
                EXPECT_FALSE(run.Logged("Project ad placements fetched from server"));
                EXPECT_FALSE(run.Logged("Ads are turned off for this Placement !"));
                EXPECT_TRUE(run.Logged("Placement Name : LevelComplete")) << "the shipped placement is still used";
                break;
            case Endpoint::MediationData:
                EXPECT_FALSE(run.Logged("Mediation data fetched from server !"));
                EXPECT_FALSE(run.Logged("LARGE banner"));
                if (f == Fault::NonJson) {
                    // A one-line reply is no mediation data at all: nothing starts from it.
                    EXPECT_FALSE(run.Logged("AdNetwork: started"));
                } else {
                    EXPECT_TRUE(run.Logged("AdNetwork: started with an app key of 9 characters")) << "the shipped key";
                    EXPECT_TRUE(run.Logged("AdNetwork: loading a SMART banner at BOTTOM")) << "the shipped banner";
                }
                break;
            case Endpoint::Region:
                // The region stays unknown, which counts with the EEA: the undecided player is asked rather
                // than recorded as consenting.
                EXPECT_FALSE(run.Logged("Region Status : NotInEEA"));
                EXPECT_TRUE(run.Logged("autoplay: accepted the consent dialog"));
                EXPECT_TRUE(run.Logged("AdNetwork: consent given"));
                break;
            case Endpoint::ProjectList:
                EXPECT_FALSE(run.Requested(PathOf(Endpoint::AdFiles)));
                [[fallthrough]];
            case Endpoint::AdFiles:
                EXPECT_FALSE(run.Requested(kMediaPrefix)) << "no catalogue, no media";
                EXPECT_EQ(run.HouseAds(), 0);
                break;
            case Endpoint::Media:
                EXPECT_TRUE(run.Requested(kMediaPrefix));
                EXPECT_FALSE(run.Logged("Ads download Complete."));
                EXPECT_EQ(run.HouseAds(), 0) << "no house ad without its media";
                for (const auto& [path, before] : run.cacheBefore) {
                    ASSERT_TRUE(fs::exists(path)) << path;
                    EXPECT_EQ(fs::last_write_time(path), before.written) << "the stale copy stays: " << path;
                    EXPECT_TRUE(ReadFile(path) == before.bytes) << "the stale copy is intact: " << path;
                }
                for (const auto& entry : fs::recursive_directory_iterator(run.data))
                    EXPECT_NE(entry.path().extension(), ".part") << "a download left a part file: " << entry.path();
                break;
        }
    }

    testsupport::KitServerProcess server_;
    TempDir data_;
};

TEST_P(FaultMatrixE2E, PlaysTheDayLogsTheFailureAndKeepsThePreviousSettings) {
    const FaultCase c = GetParam();
    const GameRun run = Play(c.endpoint, c.fault);
    if (HasFatalFailure()) return;
    ExpectDayPlayed(run);
    if (HasFatalFailure()) return;
    SCOPED_TRACE(run.process.Describe());
    if (c.fault == Fault::None) {
        ExpectApplied(c.endpoint, run);
        return;
    }
    if (c.fault != Fault::Refused) {
        EXPECT_TRUE(run.Requested(PathOf(c.endpoint))) << "the faulty request was made";
    }
    for (const std::string& line : ExpectedLines(c.endpoint, c.fault))
        EXPECT_TRUE(run.Logged(line)) << "missing log line: " << line;
    ExpectKept(c.endpoint, c.fault, run);
}

INSTANTIATE_TEST_SUITE_P(Requests, FaultMatrixE2E, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
