// The cross-promotion against the stand-in kit server as a real process: the two requests field by field,
// the replies that must build nothing, the full start-up on the demo catalogue, and the cache's downloads
// (failures, the one-second wait before the report, freshness, refused paths, a failed batch).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/engine/Time.h"
#include "tests/kit/crosspromo/CrossPromoTestEnvironment.h"
#include "tests/support/KitServerProcess.h"

namespace crosspromotest {
namespace {

using nlohmann::json;

// The ids run 7 then 3, both in the list of games and under project 17, so a result sorted by id
// would not match the order that the tests expect.
constexpr const char* kTwoGames = R"({"Games": [
  {"Id": 7, "Name": "Seven", "DownloadLink": "market://details?id=seven", "PromoMessages": ["Play seven"],
   "Files": [{"AdType": 1, "FileLink": "7/icon.png"}, {"AdType": 2, "FileLink": "7/a.png"}]},
  {"Id": 3, "Name": "Three", "DownloadLink": "market://details?id=three", "PromoMessages": ["Play three"],
   "Files": [{"AdType": 4, "FileLink": "3/v.mp4"}]}],
 "Promotions": {"17": [7, 3]}})";

// The server is a member and gtest builds a new fixture for each test, so files, faults and logged
// requests belong to one test. Tests write the server's files first, then create the component,
// start it, and drive frames with Pump or Settle until the network has answered.
class OrvikAdsServer : public CrossPromoTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.startError();
        // Gives the server a record of project 17 with the same signature that the game holds in
        // SharedUtils, so that both sides agree on it.
        server.WriteDataFile(
            "gdk/projects/17.json",
            json{{"Signature", SharedUtils::Signature}, {"Platforms", {"Google"}}, {"Record", json::object()}}.dump());
        ASSERT_TRUE(web::WebSettings::SetBase("kit", server.baseUrl()));
        // Only the kinds a test asks for are requested at start-up.
        auto& settings = OrvikInteractive::Tandrel::TDSettings::Instance();
        // The download tests further down leave these switches off and still get files, because
        // they call the Request methods directly instead of going through start-up.
        settings.enableIconAd = settings.enableBannerAd = settings.enableInterstitialAd =
            settings.enableIntersitialVideoAd = settings.enableVideoAd = settings.enableNativeAd =
                settings.enableNativeVideoAd = false;
    }

    // A cross-promotion component on its own object (no mediation facade).
    OrvikAds* Ads() {
        OrvikAds* ads = nullptr;
        // The component belongs to its game object, so the pointer is good only until that object
        // is destroyed. Tests that build several in a loop destroy the object through
        // ads->gameObject().
        harness.Build([&] { ads = engine::GameObject::Create("CrossPromo")->AddComponent<OrvikAds>(); });
        return ads;
    }

    // Frames with the network given a moment in each, until `done` or `seconds` of real time.
    bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
        // The limit is measured on the steady clock and not in frames, because the server is
        // another process that answers in real time however fast the frames run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // Checked before the frame, so a condition that already holds returns without stepping
            // the harness.
            if (done()) return true;
            harness.Step();
            web::WebClient::WaitAll(0.002);
        }
        // One more check after the deadline, so a condition met by the very last frame still
        // counts as success.
        return done();
    }
    void Settle(double seconds = 0.3) {
        // The condition never holds, so Pump runs for the full time and its false result is
        // dropped. Tests use this where something must not happen and there is nothing to wait
        // for.
        Pump([] { return false; }, seconds);
    }

    // Returns the logged requests for exactly this path, in the order of the log. A path that was
    // never requested gives an empty vector, which tests use as proof that nothing was sent.
    std::vector<json> Requests(const std::string& path) const {
        std::vector<json> found;
        for (const std::string& line : server.RequestLogLines()) {
            // With exceptions switched off, a line that is not valid JSON gives a discarded value.
            // That is not an object, so the next check skips it instead of ending the test.
            json entry = json::parse(line, nullptr, false);
            if (entry.is_object() && entry["path"] == path) found.push_back(entry);
        }
        return found;
    }
    // Pairs in a vector keep the order of the fields and any repeated name, both of which a map
    // would lose. The entry must have a "fields" array, since operator[] on a const json cannot
    // add a missing key.
    static std::vector<std::pair<std::string, std::string>> Fields(const json& entry) {
        std::vector<std::pair<std::string, std::string>> fields;
        for (const auto& field : entry["fields"]) fields.emplace_back(field["name"], field["value"]);
        return fields;
    }
    // The link is the same relative path that a catalogue record holds: "21/icon.png" is written
    // below orvikads/ads and requested as /orvikads/ads/21/icon.png.
    void ServeFile(const std::string& link, const std::vector<unsigned char>& bytes = TinyPng()) {
        server.WriteDataFile("orvikads/ads/" + link, std::string(bytes.begin(), bytes.end()));
    }

    testsupport::KitServerProcess server;
};

TEST_F(OrvikAdsServer, BothRequestsCarryTheirFieldsInOrder) {
    server.WriteDataFile("orvikads/catalogue.json", kTwoGames);
    OrvikAds* ads = Ads();
    ads->Initialize();
    ASSERT_TRUE(Pump([&] { return ads->isInitialized; }));
    // The order is that of the promotion list, and adData below follows it: index 0 is game 7 and
    // index 1 is game 3.
    EXPECT_EQ(ads->projects, (std::vector<int>{7, 3}));
    ASSERT_EQ(ads->adData.size(), 2u);
    EXPECT_EQ(ads->adData[0].name, "Seven");
    EXPECT_EQ(ads->adData[1].promoMessage, (std::vector<std::string>{"Play three"}));

    const auto list = Requests("/orvikads/scripts/fetchcpproject.php");
    ASSERT_EQ(list.size(), 1u);
    // The request log shows the signature as "***", so this proves that the field is sent and
    // where it stands, but not its value.
    EXPECT_EQ(Fields(list[0]), (std::vector<std::pair<std::string, std::string>>{{"ProjectId", "17"},
                                                                                 {"Signature", "***"},
                                                                                 {"Platform", "Google"},
                                                                                 {"Brand", "Pellgrove"},
                                                                                 {"Category", "Arcade"}}));
    const auto files = Requests("/orvikads/scripts/fetchcpadurl.php");
    ASSERT_EQ(files.size(), 1u);
    // Each promoted id gets a field numbered from 1, and Count closes the list: [7, 3] becomes
    // ProjectId1=7, ProjectId2=3 and Count=2.
    EXPECT_EQ(
        Fields(files[0]),
        (std::vector<std::pair<std::string, std::string>>{
            {"ProjectId1", "7"}, {"ProjectId2", "3"}, {"Signature", "***"}, {"Platform", "Google"}, {"Count", "2"}}));
    EXPECT_TRUE(log().Contains("Brannock: No Ids Fetched") == false);
}

TEST_F(OrvikAdsServer, AnEmptyProjectListStillAsksForTheAdFilesAndReportsNoIds) {
    server.WriteDataFile("orvikads/catalogue.json", kTwoGames);
    // This file answers the project-list request in place of the catalogue. The reply has two
    // lines, the first with the ids and the second with the promo messages, and here both lists
    // are empty.
    server.WriteDataFile("orvikads/projects/17.txt", "{\"Data\":[]}\n{\"Data\":[]}");
    OrvikAds* ads = Ads();
    ads->Initialize();
    ASSERT_TRUE(Pump([&] { return ads->isInitialized; }));
    EXPECT_TRUE(ads->projects.empty());
    EXPECT_TRUE(ads->adData.empty());
    const auto files = Requests("/orvikads/scripts/fetchcpadurl.php");
    ASSERT_EQ(files.size(), 1u);
    // With no ids there are no numbered fields at all, yet the request is still made and says
    // Count=0.
    EXPECT_EQ(Fields(files[0]), (std::vector<std::pair<std::string, std::string>>{
                                    {"Signature", "***"}, {"Platform", "Google"}, {"Count", "0"}}));
    EXPECT_EQ(log().Count("Brannock: No Ids Fetched. Please check the server"), 1);
    // The time lets a late ad request show up. The two logged requests are the project list and
    // the ad files, so a third would be an unwanted download.
    Settle();
    EXPECT_EQ(server.RequestLogLines().size(), 2u) << "no ad is requested";
}

// Each case spoils one reply and leaves the rest of the server working. The component must then
// stay uninitialized with no ad data, whether or not the reply is worth a log line.
TEST_F(OrvikAdsServer, RepliesThatMustBuildNothing) {
    struct Case {
        const char* name;
        const char* file;
        const char* content;
        const char* logged;  // null: nothing may be logged
    };
    // The first two replies say in words that there is nothing to promote and end start-up
    // quietly; "SoRRy" shows that letter case does not matter there. The other three are refusals
    // or malformed replies and must be logged. A project list of one line is malformed because the
    // line with the promo messages is absent.
    const Case cases[] = {
        {"no promo message, on line 2", "orvikads/projects/17.txt",
         "{\"Data\":[{\"Id\":7}]}\n{\"Data\":[{\"Project\":7,\"PromoMessage\":\"No Promo Message Synced\"}]}", nullptr},
        {"sorry in a promo message", "orvikads/catalogue.json",
         R"({"Games": [{"Id": 7, "PromoMessages": ["SoRRy, we are closed"], "Files": []}]})", nullptr},
        {"invalid ad-file reply", "orvikads/adurls.txt", "Invalid Request! Signature mismatch.",
         "Brannock: Invalid Request! Signature mismatch."},
        {"one-line project list", "orvikads/projects/17.txt", "{\"Data\":[{\"Id\":7}]}",
         "Brannock: Cross-promotion project list is not in the expected form"},
        {"ids that are not numbers", "orvikads/projects/17.txt",
         "{\"Data\":[{\"Id\":\"seven\"}]}\n{\"Data\":[{\"Project\":7,\"PromoMessage\":\"x\"}]}",
         "Brannock: Cross-promotion project list is not in the expected form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Without this, the project list written by the first case would still answer in the
        // second, which is meant to be served from its own catalogue. The error_code overload
        // reports a failure there instead of throwing.
        fs::remove_all(server.dataDir() / "orvikads", ignored);
        server.WriteDataFile("orvikads/catalogue.json", kTwoGames);
        // Written after the good catalogue, because the "sorry" case replaces that very file.
        server.WriteDataFile(c.file, c.content);
        log().Clear();
        OrvikAds* ads = Ads();
        ads->Initialize();
        Settle(0.6);
        EXPECT_FALSE(ads->isInitialized);
        EXPECT_TRUE(ads->adData.empty());
        if (c.logged) {
            EXPECT_TRUE(log().Contains(c.logged));
        } else {
            // The kit's lines carry this prefix, so its absence means that the kit logged nothing,
            // whatever the text might have been.
            EXPECT_FALSE(log().Contains("Brannock: "));
        }
        // The component of this case has to be gone before the next one starts. The frame after
        // Destroy lets the removal take effect.
        engine::Destroy(ads->gameObject());
        harness.Step();
    }
}

TEST_F(OrvikAdsServer, WithoutAProjectIdNothingIsSent) {
    // With an id of -1, Initialize logs its message and stops before the first request, which the
    // empty request log confirms.
    SharedUtils::ProjectID = -1;
    OrvikAds* ads = Ads();
    ads->Initialize();
    Settle(0.2);
    EXPECT_TRUE(log().Contains("Brannock: Project Id Not Created. Sync Project First"));
    EXPECT_TRUE(server.RequestLogLines().empty());
}

TEST_F(OrvikAdsServer, TransferFailureOfTheProjectListIsLogged) {
    // The catalogue is good, so the 500 set on the next line is the only thing that can stop this
    // start-up.
    server.WriteDataFile("orvikads/catalogue.json", kTwoGames);
    ASSERT_TRUE(server.SetFault("/orvikads/scripts/fetchcpproject.php", "status:500"));
    OrvikAds* ads = Ads();
    ads->Initialize();
    Settle(0.5);
    EXPECT_TRUE(log().Contains("Brannock: HTTP/1.1 500"));
    EXPECT_FALSE(ads->isInitialized);
}

TEST_F(OrvikAdsServer, DemoCatalogueStartsUpEveryKindAndCleansTheCache) {
    if (DemoMedia().empty()) GTEST_SKIP() << "no demo media in this build";
    fs::copy(DemoMedia().parent_path(), server.dataDir() / "orvikads", fs::copy_options::recursive);
    // Two leftovers for the clean-up at start-up: a folder named after a game that is not
    // promoted, which must go, and a folder that is not named after a game, which must stay.
    WriteCacheFile("17/old-icon.png");
    WriteCacheFile("logs/game.log");
    auto& settings = OrvikInteractive::Tandrel::TDSettings::Instance();
    settings.enableIconAd = settings.enableBannerAd = settings.enableInterstitialAd =
        settings.enableIntersitialVideoAd = settings.enableVideoAd = settings.enableNativeAd =
            settings.enableNativeVideoAd = true;
    int initialized = 0;
    OrvikAds::OnAdsInitialized->Add(this, 1, [&] { ++initialized; });
    OrvikAds* ads = Ads();
    ads->Initialize();
    ads->Initialize();  // a second start-up while the first is in flight is not begun
    // Seven flags have to be up at the same moment. The limit is 30 seconds instead of the usual
    // 10 because the demo files of every kind are downloaded here.
    ASSERT_TRUE(Pump(
        [&] {
            return ads->isIconAdReady && ads->isBannerAdReady && ads->isInterstitialAdReady &&
                   ads->isInterstitialVideoAdReady && ads->isVideoAdReady && ads->isNativeAdReady &&
                   ads->isNativeVideoAdReady;
        },
        30.0));
    // Initialize was called twice, so a second start-up would show here as a count of 2 and below
    // as a second project-list request.
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(ads->adData.size(), 6u);
    EXPECT_EQ(Requests("/orvikads/scripts/fetchcpproject.php").size(), 1u);
    EXPECT_FALSE(fs::exists(CachePath("17"))) << "17 is not promoted";
    EXPECT_TRUE(fs::exists(CachePath("logs/game.log")));
    EXPECT_TRUE(fs::exists(ads->IconPath(*ads->CurrentAd(AdTypes::ICON))));
    EXPECT_TRUE(fs::exists(ads->VideoPath(*ads->CurrentAd(AdTypes::VIDEO))));
    EXPECT_TRUE(log().Contains("Brannock: Ads download Complete."));
}

// The catalogue of one game (21) with an icon and two pictures, built without the start-up requests.
class OrvikAdsDownloads : public OrvikAdsServer {
protected:
    // Fills the catalogue directly, so no start-up request appears in the server's log. A test can
    // pass another icon link to see how that path is treated. The two pictures give the
    // interstitial rotation a second batch with a different file.
    OrvikAds* OneGame(const std::string& icon = "21/icon.png") {
        OrvikAds* ads = Ads();
        Catalogue(*ads, {21},
                  {Record(21, AdTypes::ICON, icon), Record(21, AdTypes::INTERSTITIAL, "21/p1.png"),
                   Record(21, AdTypes::INTERSTITIAL, "21/p2.png")});
        return ads;
    }
};

TEST_F(OrvikAdsDownloads, FailedDownloadIsLoggedAndReportsNothing) {
    // The file does exist on the server, so the failure comes from the fault alone and not from a
    // missing file.
    ServeFile("21/icon.png");
    ASSERT_TRUE(server.SetFault("/orvikads/ads/21/icon.png", "status:500"));
    OrvikAds* ads = OneGame();
    ads->RequestIconAd();
    // Longer than the one-second wait before a report, so a failed download that was reported as
    // ready by mistake would be seen here.
    Settle(1.5);
    EXPECT_TRUE(log().Contains("Brannock: Ads download Failed.HTTP/1.1 500 Internal Server Error"));
    EXPECT_FALSE(ads->isIconAdReady);
    EXPECT_FALSE(fs::exists(CachePath("21/icon.png")));
    EXPECT_FALSE(log().Contains("Ads download Complete."));
}

TEST_F(OrvikAdsDownloads, ADownloadIsReportedOneSecondOfRealTimeAfterItArrived) {
    ServeFile("21/icon.png");
    OrvikAds* ads = OneGame();
    engine::Time::SetTimeScale(0.0f);  // the wait is real time: a paused game does not hold it up
    // Frames of 0.01 seconds keep the measurement fine enough for the narrow range checked below.
    harness.SetFrameSeconds(0.01f);
    ads->RequestIconAd();
    // The file is in the cache before the ad is ready. This moment starts the measurement, and the
    // flag must still be down.
    ASSERT_TRUE(Pump([&] { return fs::exists(CachePath("21/icon.png")); }));
    const double arrived = harness.clock().Now();
    EXPECT_FALSE(ads->isIconAdReady);
    ASSERT_TRUE(Pump([&] { return ads->isIconAdReady; }));
    const double waited = harness.clock().Now() - arrived;
    // The arrival is noticed only at the end of a frame, so the measured wait may come out up to
    // one frame of 0.01 seconds short of a full second. The upper limit allows for a few late
    // frames.
    EXPECT_GE(waited, 0.99);
    EXPECT_LT(waited, 1.1);
    EXPECT_TRUE(log().Contains("Brannock: Ads download Complete."));
    const auto lines = log().lines();
    EXPECT_NE(lines.back().message.find("Ads download Complete."), std::string::npos) << "logged after the report";
    // The time scale is shared by the whole process, so it is set back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(OrvikAdsDownloads, FilesYoungerThan168HoursAreReusedAndOlderOnesFetchedAgain) {
    ServeFile("21/icon.png");
    // Three bytes that are no picture. Their size differs from that of the server's file, so the
    // size alone tells which copy is in the cache.
    WriteCacheFile("21/icon.png", {'o', 'l', 'd'});
    AgeFile("21/icon.png", std::chrono::hours(167));
    OrvikAds* ads = OneGame();
    ads->RequestIconAd();
    EXPECT_TRUE(ads->isIconAdReady) << "reported at once";
    Settle(0.2);
    EXPECT_TRUE(Requests("/orvikads/ads/21/icon.png").empty());

    // The limit itself counts as old: 167 hours was reused above, and 168 is fetched again.
    AgeFile("21/icon.png", std::chrono::hours(168));
    ads->RequestIconAd();
    // The flag was up from the first request. A new request takes it down at once and it stays
    // down until the new file has been reported.
    EXPECT_FALSE(ads->isIconAdReady);
    ASSERT_TRUE(Pump([&] { return ads->isIconAdReady; }));
    EXPECT_EQ(Requests("/orvikads/ads/21/icon.png").size(), 1u);
    EXPECT_EQ(fs::file_size(CachePath("21/icon.png")), TinyPng().size()) << "replaced by the server's copy";
}

TEST_F(OrvikAdsDownloads, AStaleFileStaysWhenItsReplacementFails) {
    WriteCacheFile("21/icon.png", {'o', 'l', 'd'});
    AgeFile("21/icon.png", std::chrono::hours(400));
    OrvikAds* ads = OneGame();  // the server has no such file: 404
    ads->RequestIconAd();
    Settle(1.0);
    EXPECT_TRUE(log().Contains("Brannock: Ads download Failed.HTTP/1.1 404"));
    // Still the three old bytes: a download that fails neither removes nor shortens the file that
    // it was to replace.
    EXPECT_EQ(fs::file_size(CachePath("21/icon.png")), 3u);
}

TEST_F(OrvikAdsDownloads, RefusedCachePathsAreNeverFetchedOrWritten) {
    // Three ways out of the cache folder: a parent step, an absolute path, and parent steps hidden
    // in percent codes. The last shows that a link cannot pass just because its dots are encoded.
    for (const char* link : {"../escape.png", "/tmp/orvikads-absolute.png", "21/%2e%2e/%2e%2e/x.png"}) {
        SCOPED_TRACE(link);
        log().Clear();
        OrvikAds* ads = OneGame(link);
        ads->RequestIconAd();
        Settle(0.3);
        EXPECT_FALSE(ads->isIconAdReady);
        EXPECT_TRUE(log().Contains("Brannock: Ads download Failed.Refused cache path"));
        engine::Destroy(ads->gameObject());
        harness.Step();
    }
    // The refusal comes before the request and not merely before the write, so none of the three
    // links may have reached the server.
    for (const std::string& line : server.RequestLogLines())
        EXPECT_EQ(line.find("/orvikads/ads/"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(fs::path(dataFolder()).parent_path() / "escape.png"));
    EXPECT_FALSE(fs::exists("/tmp/orvikads-absolute.png"));
}

// A link that names one of the game's own files in the data folder lands in the cache's folder: the save
// and the preferences, however old, are never replaced by a download.
TEST_F(OrvikAdsDownloads, LinksNamingTheGamesOwnFilesNeverReplaceThem) {
    for (const char* own : {"SavedGame.json", "prefs.sqlite", "NavMeshCache/school.bin"}) {
        SCOPED_TRACE(own);
        const fs::path file = fs::path(dataFolder()) / own;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "the game's own";
        // At 400 hours the file is past the 168-hour limit. If the link were resolved to this
        // file, it would count as stale and be overwritten, so a fresh file would prove nothing
        // here.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(400));
        ServeFile(own);
        OrvikAds* ads = OneGame(own);
        ads->RequestIconAd();
        ASSERT_TRUE(Pump([&] { return ads->isIconAdReady; }));
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the game's own");
        // The download did succeed, but under the same relative name inside the cache folder, next
        // to the game's own file and not over it.
        EXPECT_EQ(fs::file_size(CachePath(own)), TinyPng().size());
        engine::Destroy(ads->gameObject());
        harness.Step();
    }
}

TEST_F(OrvikAdsDownloads, ABatchWithAFailedFileNeverMakesTheNextBatchReadyEarly) {
    WriteCacheFile("21/icon.png");  // fresh: counted at once in every batch
    ServeFile("21/p2.png");         // p1 is missing on the server
    // Holds p2 back for 800 ms, so that the second batch is still incomplete when the checks right
    // after its request run.
    ASSERT_TRUE(server.SetFault("/orvikads/ads/21/p2.png", "latency:800"));
    OrvikAds* ads = OneGame();
    // The icon counts at once and p1 fails, so this batch ends at one of two files and is never
    // ready.
    ads->RequestInterstitialAd();  // icon + p1
    Settle(1.5);
    ASSERT_FALSE(ads->isInterstitialAdReady);
    // The count has to start again with each batch. If the 1 left by the first batch were kept,
    // the fresh icon would raise it to 2 and the ad would be ready while p2 is still on its way.
    ads->RequestInterstitialAd();  // icon + p2
    EXPECT_FALSE(ads->isInterstitialAdReady) << "one completion of a two-file batch is not a ready ad";
    EXPECT_EQ(ads->interstitialFilesCounter, 1);
    ASSERT_TRUE(Pump([&] { return ads->isInterstitialAdReady; }));
    EXPECT_TRUE(fs::exists(CachePath("21/p2.png")));
}

}  // namespace
}  // namespace crosspromotest
