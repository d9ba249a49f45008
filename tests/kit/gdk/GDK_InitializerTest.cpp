// The project sync against the stand-in kit server: the two requests and their forms, the replies applied
// to the kit settings, error texts, network failures, and the project without an id.
#include "kit/gdk/GDK_Initializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "kit/gdk/GDKSettings.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebSettings.h"
#include "tests/kit/gdk/GdkTestEnvironment.h"
#include "tests/support/KitServerProcess.h"

namespace {

using OrvikInteractive::RozoVuvOze::AdPlacements;
using OrvikInteractive::RozoVuvOze::CampaignType;
using OrvikInteractive::RozoVuvOze::GDK_Initializer;
using OrvikInteractive::RozoVuvOze::GDKSettings;
using OrvikInteractive::Shared::PlacementNames;
using OrvikInteractive::Shared::PlacementTypes;
using OrvikInteractive::Shared::Platforms;
using OrvikInteractive::Shared::SharedUtils;

// Lives outside the fixture because the hook is a plain function with no fixture to reach. The
// constructor sets it to 0 so that one test's count does not leak into the next.
int mediationStarts = 0;
void CountMediationStart() {
    ++mediationStarts;
}

class GDKInitializerTest : public kittest::GdkTest {
protected:
    GDKInitializerTest() {
        // Comes before the first use of GDKSettings in this constructor, so that the resource
        // folder is there when the settings are read.
        engine::Resources::AddRoot(CLASSDAY_RESOURCE_DIR);
        mediationStarts = 0;
        GDK_Initializer::SetMediationInitializer(&CountMediationStart);
        EXPECT_TRUE(server.Start()) << server.startError();
        // The server works on its own copy of the demo data, so the tests can overwrite and delete
        // files without touching the project's.
        std::filesystem::copy(std::filesystem::path(CLASSDAY_RESOURCE_DIR).parent_path() / "tools/kit-server/demo-data",
                              server.dataDir(), std::filesystem::copy_options::recursive);
        web::WebSettings::SetBase("kit", server.baseUrl());
        // A copy taken before any sync. Tests compare against it to show that a failed sync left
        // the placements as they were.
        shipped = GDKSettings::Instance().AdPlacement;
    }
    ~GDKInitializerTest() override {
        // The destructor's body runs before the server member is destroyed, so the client is shut
        // down while the server it talks to still exists.
        web::WebClient::Shutdown();
        web::WebSettings::Clear();
        GDK_Initializer::SetMediationInitializer(nullptr);
        engine::Resources::ClearRoots();
    }

    // Runs the component's start and steps until `requests` requests reached the server and were answered.
    void Sync(size_t requests) {
        engine::GameObject::Create("Splash")->AddComponent<GDK_Initializer>();
        // The frame limit keeps a request that is never sent from hanging the test; the loop then
        // ends and the caller's checks fail. Since the condition counts log lines, the server's
        // log has to be empty beforehand, or the wait ends at once.
        for (int frame = 0; frame < 2000 && server.RequestLogLines().size() < requests; ++frame) {
            harness.Step();
            // Gives the transfers a little real time between frames, as stepping the harness alone
            // would mostly spin.
            web::WebClient::WaitAll(0.002);
        }
        // Long enough for the last reply to be applied, and for any request that should not be sent.
        for (int frame = 0; frame < 30; ++frame) {
            harness.Step();
            web::WebClient::WaitAll(0.002);
        }
    }
    // The common ending of the sync messages. 17 is the project id in the shipped settings, and
    // the platform is the part that varies.
    std::string Tail(const char* platform = "Google") { return std::string("17 - Platform: ") + platform; }

    testsupport::KitServerProcess server;
    std::vector<AdPlacements> shipped;
};

TEST_F(GDKInitializerTest, SyncsTheProjectThenThePlacementsAndStartsTheMediation) {
    // Two entries that differ in name, type and Use, so that each mapped member can be told apart
    // in the list expected below.
    server.WriteDataFile("gdk/placements/17.json",
                         R"({"Data":[{"Placement":"LevelFailed","PlacementType":"Both","Use":1},)"
                         R"({"Placement":"MainMenu","PlacementType":"CrossPromo","Use":0}]})");
    // The .txt file holds the reply body itself, which the error tests use to send plain text in
    // place of a record.
    server.WriteDataFile("gdk/projects/17.txt",
                         R"({"TestAds":false,"ShowAds":true,"ShowCrossPromo":false,"EnableLog":true,)"
                         R"("CampaignType":2,"CampaignOverride":1})");
    // Two requests are awaited because the placements are asked for after the project record has
    // been accepted.
    Sync(2);
    EXPECT_EQ(*SharedUtils::ProjectID, 17) << "the shipped identity is published at once";
    EXPECT_TRUE(log().Contains("RozoVuvOze: Project record fetched from server for Project ID: " + Tail()));
    EXPECT_TRUE(log().Contains("RozoVuvOze: Project ad placements fetched from server for Project ID: " + Tail()));
    const GDKSettings& s = GDKSettings::Instance();
    EXPECT_FALSE(s.EnableTestAds);
    EXPECT_FALSE(*SharedUtils::TestAds) << "published again after the reply";
    EXPECT_FALSE(s.EnableCrossPromo);
    // The numbers in the record map onto the enum: CampaignType 2 becomes CategoryCampaign, and
    // CampaignOverride 1 becomes BrandCampaign, which is stored in ReceiveUniversalAds.
    EXPECT_EQ(s.CampaignType, CampaignType::CategoryCampaign);
    EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::BrandCampaign);
    // The reply replaces the whole list and keeps its order, with Use 1 and 0 becoming true and
    // false. "Failed" inside a placement name must not be taken for the error word that the
    // project request looks for.
    EXPECT_EQ(s.AdPlacement, (std::vector<AdPlacements>{{true, PlacementNames::LevelFailed, PlacementTypes::Both},
                                                        {false, PlacementNames::MainMenu, PlacementTypes::CrossPromo}}))
        << "a list naming LevelFailed is no error text";
    EXPECT_EQ(mediationStarts, 1);

    const std::vector<std::string> requests = server.RequestLogLines();
    ASSERT_EQ(requests.size(), 2u);
    // Compares the fields in their order. The server's log masks the signature, so this shows that
    // the field was sent and not what it held. The Version field belongs to the project request
    // and is absent from the placements request.
    EXPECT_NE(
        requests[0].find(R"("path":"/gdk/fetchproject.php","query":[],"fields":[{"name":"ProjectId","value":"17"},)"
                         R"({"name":"Signature","value":"***"},{"name":"Version","value":"1.0.0"},)"
                         R"({"name":"Platform","value":"Google"}])"),
        std::string::npos)
        << requests[0];
    EXPECT_NE(requests[1].find(
                  R"("path":"/gdk/fetchadplacements.php","query":[],"fields":[{"name":"ProjectId","value":"17"},)"
                  R"({"name":"Signature","value":"***"},{"name":"Platform","value":"Google"}])"),
              std::string::npos)
        << requests[1];
    // Goes through the complete client log, because the signature must not turn up in any message.
    for (const auto& line : log().lines())
        EXPECT_EQ(line.message.find(GDKSettings::Instance().UserSignature), std::string::npos) << line.message;
}

// A missing ShowAds counts as true, while a missing ShowCrossPromo counts as false and a missing
// CampaignType as LocalCampaign. The empty object is therefore a valid record and turns ads on.
TEST_F(GDKInitializerTest, MembersMissingFromTheProjectRecordTakeTheirDefaults) {
    struct Case {
        const char* record;
        bool ads;
        bool crossPromo;
    } cases[] = {
        {R"({"TestAds":true})", true, false},
        {R"({"ShowAds":false,"ShowCrossPromo":true})", false, true},
        {R"({})", true, false},
    };
    for (const Case& c : cases) {
        // Clears the request log, so that Sync waits for this case's two requests and does not
        // count the previous case's.
        ASSERT_TRUE(server.Reset());
        server.WriteDataFile("gdk/projects/17.txt", c.record);
        // Puts the shipped settings back, so that a value from the previous record cannot pass for
        // a default.
        GDKSettings::ResetInstance();
        Sync(2);
        EXPECT_EQ(GDKSettings::Instance().EnableAdvertisements, c.ads) << c.record;
        EXPECT_EQ(GDKSettings::Instance().EnableCrossPromo, c.crossPromo) << c.record;
        EXPECT_EQ(GDKSettings::Instance().CampaignType, CampaignType::LocalCampaign) << c.record;
    }
}

// An empty Data array is a valid list. It differs from a reply without a list, which keeps the
// shipped placements.
TEST_F(GDKInitializerTest, AnEmptyPlacementListReplacesTheShippedOne) {
    server.WriteDataFile("gdk/placements/17.json", R"({"Data":[]})");
    Sync(2);
    EXPECT_TRUE(GDKSettings::Instance().AdPlacement.empty());
    EXPECT_FALSE(GDKSettings::GetPlacementByName(PlacementNames::LevelComplete));
}

TEST_F(GDKInitializerTest, ErrorTextsOfTheProjectRequestChangeNothingAndSendNoFurtherRequest) {
    struct Case {
        const char* word;
        // Runs after the resets in the loop, since it may change the server's files, an engine
        // setting or the kit settings, and a later reset would undo that.
        std::function<void()> arrange;
        const char* platform;
    } cases[] = {
        {"invalid", [&] { server.WriteDataFile("gdk/projects/17.txt", "Invalid project state"); }, "Google"},
        {"sorry", [&] { server.WriteDataFile("gdk/projects/17.txt", "Sorry, try again later"); }, "Google"},
        {"failed", [&] { server.WriteDataFile("gdk/projects/17.txt", "Lookup failed"); }, "Google"},
        {"mismatch", [&] { server.WriteDataFile("gdk/projects/17.txt", "Version mismatch"); }, "Google"},
        {"signature (server's own text)",
         [&] { engine::Settings::Set("kit.developerSignature", "someone-elses-signature-of-enough-length-00"); },
         "Google"},
        {"store not set up (server's own text)",
         [&] {
             // The project is registered for Google alone while the settings below ask as Amazon,
             // so the server itself refuses the request.
             server.WriteDataFile("gdk/projects/17.json",
                                  R"({"Signature":"pellgrove-classday-demo-4f1c8e27b9d03a65e2c7",)"
                                  R"("Platforms":["Google"],"Record":{}})");
             GDKSettings::Instance().Platform = Platforms::Amazon;
         },
         "Amazon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_TRUE(server.Reset());
        // Reset leaves data files in place. A text left by an earlier case would be sent again and
        // hide the server's own refusal in the last two cases.
        std::filesystem::remove(server.dataDir() / "gdk/projects/17.txt");
        // Removes the foreign signature that one of the cases sets, so that the next case signs
        // with the shipped one.
        engine::Settings::Clear();
        GDKSettings::ResetInstance();
        c.arrange();
        GDKSettings& s = GDKSettings::Instance();
        s.EnableAdvertisements = true;
        s.EnableTestAds = true;
        mediationStarts = 0;
        log().Clear();
        // Waits for one request. The 30 frames that Sync adds at the end would let a wrongly sent
        // second request show up in the count below.
        Sync(1);
        EXPECT_TRUE(
            log().Contains("RozoVuvOze: Project record not synced to server for Project ID: " + Tail(c.platform)));
        EXPECT_TRUE(s.EnableAdvertisements);
        EXPECT_TRUE(s.EnableTestAds);
        EXPECT_EQ(s.AdPlacement, shipped);
        EXPECT_EQ(mediationStarts, 0);
        EXPECT_EQ(server.RequestLogLines().size(), 1u) << "no placements request";
    }
}

// The error words differ between the two requests: "failed" stops the project sync, but here such
// a text goes on to the parser and is turned down as holding no list. Whatever the fault, the
// shipped list stays whole, even when the reply holds a readable entry.
TEST_F(GDKInitializerTest, ErrorsOfThePlacementsRequestKeepTheShippedList) {
    struct Case {
        const char* name;
        // Without a value, the server answers from its remaining data or with the fault. It is a
        // std::string and not a C string because one body contains a NUL byte, and the text after
        // it has to reach the client.
        std::optional<std::string> reply;
        const char* fault;
        // Matched as part of a log line. In the nesting case the text before the arrays is 16
        // bytes long and already opens three levels. 125 brackets bring that to 128, so the 126th,
        // at byte 16 + 126 = 142, is the one reported.
        const char* logged;
    } cases[] = {
        {"error text", std::nullopt, "error-text",
         "RozoVuvOze: Project ad placements were not synced to server for Project ID: 17 - Platform: Google"},
        {"sorry", "Sorry, no placements", nullptr,
         "RozoVuvOze: Project ad placements were not synced to server for Project ID: 17 - Platform: Google"},
        {"'failed' is no error word here, but the text is no list", "Request failed", nullptr,
         "RozoVuvOze: The ad placements reply holds no placement list; keeping the shipped placements"},
        {"unknown placement name", R"({"Data":[{"Placement":"Shop","PlacementType":"Both","Use":1}]})", nullptr,
         "GDK_Initializer: the ad placements reply names a placement or type the kit does not know"},
        {"HTTP error", std::nullopt, "status:503", "RozoVuvOze: HTTP/1.1 503"},
        // A member 100,000 arrays deep once ended the process while the reply was parsed.
        {"a member nested too deep",
         "{\"Data\":[{\"Sub\":" + std::string(100000, '[') + std::string(100000, ']') +
             ",\"Placement\":\"MainMenu\",\"PlacementType\":\"Both\",\"Use\":1}]}",
         nullptr, "JSON: cannot parse text: nesting deeper than 128 levels at byte 142 of "},
        {"text after a NUL byte",
         std::string(R"({"Data":[{"Placement":"MainMenu","PlacementType":"Both","Use":1}]})") + '\0' + " not json",
         nullptr, "RozoVuvOze: The ad placements reply holds no placement list; keeping the shipped placements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.Reset());
        // Deletes the body written by the case before, which would otherwise answer for a case
        // that has none.
        std::filesystem::remove(server.dataDir() / "gdk/placements/17.txt");
        if (c.reply) server.WriteDataFile("gdk/placements/17.txt", *c.reply);
        if (c.fault) {
            ASSERT_TRUE(server.SetFault("/gdk/fetchadplacements.php", c.fault));
        }
        // Restores the shipped list, so that the comparison below tests this case alone.
        GDKSettings::ResetInstance();
        log().Clear();
        // Both requests still go out, as the project record is accepted before the placements
        // fail.
        Sync(2);
        EXPECT_TRUE(log().Contains(c.logged));
        EXPECT_FALSE(log().Contains("Project ad placements fetched"));
        EXPECT_EQ(GDKSettings::Instance().AdPlacement, shipped);
        EXPECT_TRUE(log().Contains("Project record fetched from server")) << "the project record still applies";
    }
}

TEST_F(GDKInitializerTest, NetworkFailureAndUnreadableRepliesChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // For the two transport failures just the kit's prefix is expected, since the rest of the
        // message is the network layer's wording.
        const char* logged;
    } cases[] = {
        {"connection refused", [] { web::WebSettings::SetBase("kit", "http://127.0.0.1:1"); }, "RozoVuvOze: "},
        {"dropped reply", [&] { server.SetFault("/gdk/fetchproject.php", "drop"); }, "RozoVuvOze: "},
        {"server error", [&] { server.SetFault("/gdk/fetchproject.php", "status:500"); }, "RozoVuvOze: HTTP/1.1 500"},
        {"html page", [&] { server.SetFault("/gdk/fetchproject.php", "nonjson"); },
         "RozoVuvOze: The project record reply is not a JSON object; keeping the shipped settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.Reset());
        // Undoes the unreachable address that the first case sets.
        web::WebSettings::SetBase("kit", server.baseUrl());
        GDKSettings::ResetInstance();
        // A record without ShowAds would turn this on, so the value staying false shows that the
        // bad reply was not applied as an empty record.
        GDKSettings::Instance().EnableAdvertisements = false;
        c.arrange();
        mediationStarts = 0;
        log().Clear();
        engine::GameObject::Create("Splash")->AddComponent<GDK_Initializer>();
        // Waits for the log line and not for a request, because a refused connection leaves no
        // trace at the server. That is why Sync is not used here.
        for (int frame = 0; frame < 300 && !log().Contains(c.logged); ++frame) {
            harness.Step();
            web::WebClient::WaitAll(0.005);
        }
        // A few more frames, in which a late change to the settings or a further request would
        // still show.
        harness.Step(10);
        EXPECT_TRUE(log().Contains(c.logged));
        EXPECT_FALSE(GDKSettings::Instance().EnableAdvertisements);
        EXPECT_EQ(GDKSettings::Instance().AdPlacement, shipped);
        EXPECT_EQ(mediationStarts, 0);
        // An upper bound, because the refused connection reaches the server with no request at all
        // while the other cases may log one.
        EXPECT_LE(server.RequestLogLines().size(), 1u);
    }
}

TEST_F(GDKInitializerTest, RepliesArrivingAfterTheSplashSceneHasGoneStillApply) {
    // The splash scene waits a few seconds of game time, which a slow server, or a headless run's fast
    // clock, easily outlasts.
    ASSERT_TRUE(server.SetFault("/gdk/fetchproject.php", "latency:300"));
    // Both replies are slowed down, so that neither is in before the scene changes below.
    ASSERT_TRUE(server.SetFault("/gdk/fetchadplacements.php", "latency:300"));
    server.WriteDataFile("gdk/placements/17.json", R"({"Data":[]})");
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
    engine::GameObject::Create("Splash")->AddComponent<GDK_Initializer>();
    // One frame lets the component start and send its request before its scene is replaced.
    harness.Step();
    // The component's object belongs to the scene that this replaces, so the rest of the sync must
    // not depend on it being alive.
    engine::SceneManager::LoadScene("Next");
    // Ends on the message for the second reply, which implies that the second request was also
    // sent after the splash scene had gone.
    for (int frame = 0; frame < 400 && !log().Contains("Project ad placements fetched"); ++frame) {
        harness.Step();
        web::WebClient::WaitAll(0.005);
    }
    EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Next");
    EXPECT_TRUE(log().Contains("RozoVuvOze: Project record fetched from server for Project ID: " + Tail()));
    EXPECT_TRUE(log().Contains("RozoVuvOze: Project ad placements fetched from server for Project ID: " + Tail()));
    EXPECT_TRUE(GDKSettings::Instance().AdPlacement.empty()) << "the late placements reply was applied";
    EXPECT_EQ(mediationStarts, 1);
}

TEST_F(GDKInitializerTest, AProjectWithoutAnIdSendsNothing) {
    GDKSettings::Instance().ProjectID = -1;
    engine::GameObject::Create("Splash")->AddComponent<GDK_Initializer>();
    // Sixty frames and a short real wait give a wrongly sent request time to reach the server
    // before its log is checked.
    harness.Step(60);
    web::WebClient::WaitAll(0.2);
    harness.Step(5);
    EXPECT_TRUE(log().Contains("RozoVuvOze: Project Id hasn't been assigned. Please sync this project !"));
    EXPECT_TRUE(server.RequestLogLines().empty());
    EXPECT_EQ(mediationStarts, 0);
    // The id is published even when it is unassigned, so code that reads the shared value sees -1
    // and not an older id.
    EXPECT_EQ(*SharedUtils::ProjectID, -1);
}

TEST_F(GDKInitializerTest, WithoutAMediationHookTheSyncSaysSo) {
    // Takes away the hook that the constructor installed. The sync has to run to its end and log a
    // message instead of calling a null function.
    GDK_Initializer::SetMediationInitializer(nullptr);
    Sync(2);
    EXPECT_TRUE(log().Contains("RozoVuvOze: No mediation layer to initialise; ads start on the first ad call"));
}

TEST_F(GDKInitializerTest, TheKitServerAddressComesFromTheSettingWhenNoBaseIsSet) {
    // Drops the base that the constructor set, which leaves the engine setting as the source of
    // the address.
    web::WebSettings::Clear();
    // The slash at the end is deliberate: joined with a path that starts with one, the result must
    // still have a single slash.
    engine::Settings::Set("web.kit", server.baseUrl() + "/");
    EXPECT_EQ(GDK_Initializer::KitServerUrl("/gdk/fetchproject.php"), server.baseUrl() + "/gdk/fetchproject.php");
    // Runs the real sync as well, to show that the requests use the same address as KitServerUrl.
    Sync(2);
    EXPECT_EQ(mediationStarts, 1);
}

}  // namespace
