// The whole start-up against the stand-in server with the demo data, as the game runs it: the project sync
// publishes the identity and starts the mediation, the consent step decides, the SDK starts with the
// server's key, paid interstitials come under the timer and banners at the placements, and the analytics
// file records the game's events — with no key or signature in the log or the analytics file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_Initializer.h"
#include "kit/gdk/SaveData.h"
#include "kit/mediation/AdsManager.h"
#include "kit/mediation/ConsentDialogue.h"
#include "kit/mediation/TD_PrivacyConsent.h"
#include "kit/mediation/Tandrel.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/kit/mediation/ConsentServerTest.h"

namespace {

using OrvikInteractive::RozoVuvOze::GDK_Initializer;
using OrvikInteractive::RozoVuvOze::GDKSettings;
using OrvikInteractive::RozoVuvOze::SaveData;
using OrvikInteractive::Shared::PlacementNames;
using OrvikInteractive::Tandrel::AdsManager;
using OrvikInteractive::Tandrel::Tandrel;
using OrvikInteractive::Tandrel::TD_PrivacyConsent;
using OrvikInteractive::Tandrel::TDSettings;

// Drives the whole start-up through the public entry points and checks its result in the log, the
// analytics file, the stored preferences and the ad network. StartGame creates the project sync
// and the facade, and the tests then step frames until the flag or log line they need appears. The
// server's region decides the path: outside the EEA consent is given and the SDK starts unaided,
// inside it the start waits for the dialog. Server data must be written after StartServer, which
// copies the demo files, and before StartGame, which leads to the first requests.
class MediationFlowTest : public mediationtest::ServerTest {
protected:
    // The splash scene's project sync and the game bridge's "Tandrel" object.
    Tandrel* StartGame() {
        engine::GameObject::Create("GDK_Initializer")->AddComponent<GDK_Initializer>();
        return Tandrel::CreateIfMissing();
    }
    // Reads the whole file afresh on each call. A missing file gives an empty string, in which no
    // secret could be found, so the checks for expected events must accompany the checks for
    // absent secrets.
    std::string AnalyticsFile() {
        std::ifstream in(DataFile(engine::AnalyticsLog::kFileName));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(MediationFlowTest, OutsideTheEeaTheGameSyncsStartsTheAdsAndReportsItsEvents) {
    StartServer({"--region", "other"});
    SaveData::SetInstance(std::make_shared<SaveData>());
    Tandrel* t = StartGame();
    // Initialization alone is not enough: the interstitial and the banner load afterwards, and the
    // show calls below need both. The 20 s limit also keeps this wait shorter than the 30 s ad
    // timer, so the first ShowAds still comes too early.
    ASSERT_TRUE(StepUntil([&] { return t->IsInitialized && t->isInterstitialLoaded && t->isBannerLoaded; }, 20.0));
    for (const char* line : {
             "RozoVuvOze: Project record fetched from server for Project ID: 17 - Platform: Google",
             "RozoVuvOze: Project ad placements fetched from server for Project ID: 17 - Platform: Google",
             "Brannock: Region Status : NotInEEA",
             "Brannock: Initializing Mediation!",
             "Brannock: Mediation data fetched from server !",
             "Brannock: Interstitial Loaded.",
             "Brannock: Banner Loaded.",
             "Brannock: Setting up GameAnalytics !",
         })
        EXPECT_TRUE(log().Contains(line)) << line;
    // The default of -1 tells a preference that was never written from a stored refusal.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ConsentGiven", -1), 1);
    EXPECT_EQ(adNetwork->consent(), std::optional<bool>(true));
    // Comparing the whole list proves that the SDK was started once, with the server's key and not
    // first with the shipped one.
    EXPECT_EQ(adNetwork->keys, std::vector<std::string>{"1c4e9d2b7"});

    // A placement's ad before the timer has run out is refused; after 30 s of real time it is shown.
    const auto pause = GDKSettings::GetPlacementByName(PlacementNames::PauseScreen);
    ASSERT_TRUE(pause);
    AdsManager::ShowAds(*pause);
    EXPECT_TRUE(log().Contains("Brannock: Cannot show interstitial before 30 seconds !"));
    // One second more than the 30 s delay, so the result does not hang on the exact frame at which
    // the timer runs out.
    StepSeconds(31.0);
    // Drops the refused attempt's lines, so the matches below can come from the second ShowAds
    // alone.
    log().Clear();
    AdsManager::ShowAds(*pause);
    EXPECT_TRUE(log().Contains("RozoVuvOze: Show Advertisement Called ----------> Placement Name : PauseScreen"));
    EXPECT_TRUE(log().Contains("Brannock: Showing Interstitial."));
    AdsManager::ShowBanner(PlacementNames::MainMenu);
    EXPECT_TRUE(log().Contains("Brannock: Showing Banner."));
    EXPECT_TRUE(adNetwork->bannerVisible());

    AdsManager::LevelStartEvent(12);
    AdsManager::SceneLoadEvent("GamePlay", 12);
    AdsManager::LevelCompletedEvent(12);
    // Read without stepping a frame, so the events must be in the file by the time each call
    // returns. The ids join their parts with colons: level 12 gives Start:12, and the GamePlay
    // scene at that level gives Start:GamePlay:12.
    const std::string analytics = AnalyticsFile();
    EXPECT_NE(analytics.find(R"("status":"Start","eventId":"Start:12")"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find(R"("eventId":"Start:GamePlay:12")"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find(R"("status":"Complete","eventId":"Complete:12")"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find(R"("category":"attribution","event":"connect")"), std::string::npos) << analytics;

    const TDSettings& settings = TDSettings::Instance();
    // The settings are read after the fetch, so the mediation keys checked here are the ones in
    // use since the reply. Each entry must be non-empty: ExpectNotLogged asserts it, and searching
    // for an empty string succeeds at position 0.
    for (const std::string& secret :
         {settings.UserSignature, settings.MEDKEY_Google, settings.MEDKEY_Apple, settings.MEDKEY_Amazon,
          settings.GameAnalyticsIDs_Google.GameKey, settings.GameAnalyticsIDs_Google.SecretKey,
          settings.AttributionApiKey, GDKSettings::Instance().UserSignature}) {
        ExpectNotLogged(secret);
        EXPECT_EQ(analytics.find(secret), std::string::npos);
        EXPECT_EQ(server.Output().find(secret), std::string::npos) << "the server's request log masks it too";
    }
}

TEST_F(MediationFlowTest, InTheEeaTheGameWaitsForTheDialogBeforeAnyAdIsRequested) {
    StartServer({"--region", "eea"});
    Tandrel* t = StartGame();
    ASSERT_TRUE(StepUntil([&] { return log().Contains("Brannock: Region Status : InEEA"); }, 20.0));
    // Seeing that something does not happen takes time: these two seconds give a start that
    // ignored the dialog the chance to show itself.
    StepSeconds(2.0);
    auto* privacy = t->GetComponent<TD_PrivacyConsent>();
    ASSERT_NE(privacy, nullptr);
    EXPECT_TRUE(privacy->consentDialogueObject->activeSelf());
    EXPECT_FALSE(t->IsInitialized);
    EXPECT_TRUE(adNetwork->keys.empty());
    EXPECT_FALSE(log().Contains("Requesting Banner."));

    // Accepting is the one thing that changes between the checks above and the wait below, which
    // ties the SDK start to the player's answer.
    privacy->consentDialogue->AcceptConsentStatus();
    ASSERT_TRUE(StepUntil([&] { return t->IsInitialized; }, 20.0));
    EXPECT_EQ(adNetwork->consent(), std::optional<bool>(true));
}

TEST_F(MediationFlowTest, WithAdsTurnedOffByTheServerNoAdIsAsked) {
    StartServer({"--region", "other"});
    server.WriteDataFile("gdk/projects/17.txt", R"({"TestAds": false, "ShowAds": false, "EnableLog": true})");
    Tandrel* t = StartGame();
    // Turning ads off does not hold back the SDK; it starts as usual and the refusal comes later,
    // in ShowAds.
    ASSERT_TRUE(StepUntil([&] { return t->IsInitialized; }, 20.0));
    EXPECT_FALSE(GDKSettings::Instance().EnableAdvertisements);
    log().Clear();
    AdsManager::ShowAds(*GDKSettings::GetPlacementByName(PlacementNames::LevelComplete));
    EXPECT_TRUE(log().Contains("RozoVuvOze: Ads are turned off for this Project !"));
    // One line in total means ShowAds stops at the switch, before its own "Show Advertisement
    // Called" line and before the mediation is reached.
    EXPECT_EQ(log().lines().size(), 1u) << "nothing else is touched";
}

}  // namespace
