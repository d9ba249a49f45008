// The analytics bridge: what the analytics SDK receives for scene, level and house-ad events, per store, and
// what is logged.
#include "kit/mediation/TD_GameAnalytics.h"

#include <gtest/gtest.h>

#include "kit/shared/SharedUtils.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/LocalAttribution.h"
#include "tests/kit/mediation/MediationTestEnvironment.h"

namespace {

using engine::ProgressionStatus;
using OrvikInteractive::Shared::AdTypes;
using OrvikInteractive::Shared::Platforms;
using OrvikInteractive::Shared::SharedUtils;
using OrvikInteractive::Tandrel::Tandrel;
using OrvikInteractive::Tandrel::TD_GameAnalytics;
using OrvikInteractive::Tandrel::TDSettings;

// Takes the place of the analytics SDK. It sends nothing and keeps what it is handed, in order of
// arrival, so a test can compare complete lists. The third text of a progression and the optional
// value of a design event are dropped, so the tests here say nothing about them.
class RecordingAnalytics : public engine::IAnalyticsSdk {
public:
    struct Progression {
        ProgressionStatus status;
        std::string p1, p2;
        // Member-wise equality lets EXPECT_EQ compare whole vectors, which checks number, order
        // and content of the events in one step.
        bool operator==(const Progression&) const = default;
    };
    // Keeps both keys so that a test can tell which store's pair the bridge picked.
    void Initialize(const std::string& gameKey, const std::string& secretKey) override {
        initialized = true;
        keys = {gameKey, secretKey};
    }
    bool isInitialized() const override { return initialized; }
    void AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                             const std::string&) override {
        progressions.push_back({status, p1, p2});
    }
    void AddDesignEvent(const std::string& eventId, std::optional<float>) override { designs.push_back(eventId); }

    bool initialized = false;
    std::pair<std::string, std::string> keys;
    std::vector<Progression> progressions;
    std::vector<std::string> designs;
};

class GameAnalyticsTest : public mediationtest::MediationTest {
protected:
    // The recorder is installed before the bridge exists, so SDK calls from the bridge's creation
    // onwards land in it. The fixture keeps its own shared pointer to read the recordings later.
    // The template is registered so that InitializeAnalytics finds an object to instantiate; the
    // last test points the path elsewhere to get the opposite case.
    GameAnalyticsTest() {
        analytics = std::make_shared<RecordingAnalytics>();
        engine::Sdk::SetAnalytics(analytics);
        bridge = engine::GameObject::Create("Tandrel")->AddComponent<TD_GameAnalytics>();
        TD_GameAnalytics::RegisterSdkTemplateIfMissing();
    }
    std::shared_ptr<RecordingAnalytics> analytics;
    // Belongs to the game object it was added to; the fixture never deletes it.
    TD_GameAnalytics* bridge = nullptr;
};

TEST_F(GameAnalyticsTest, InitialisationInstantiatesTheSdkObjectAndStartsTheSdkWithTheStoresKeys) {
    // The store is chosen before the start because it decides which pair of keys is passed on.
    TDSettings::SetPlatform(Platforms::Apple);
    bridge->InitializeAnalytics();
    EXPECT_TRUE(log().Contains("Brannock: Setting up GameAnalytics !"));
    EXPECT_TRUE(bridge->analyticsReady());
    // An assertion rather than an expectation, since the next line dereferences the object.
    ASSERT_TRUE(bridge->analyticsObject);
    EXPECT_EQ(bridge->analyticsObject->transform()->parent(), bridge->transform());
    EXPECT_TRUE(analytics->initialized);
    EXPECT_EQ(analytics->keys.first, TDSettings::Instance().GameAnalyticsIDs_Apple.GameKey);
    EXPECT_EQ(analytics->keys.second, TDSettings::Instance().GameAnalyticsIDs_Apple.SecretKey);
    // npos means the text was not found, so the secret key must not appear in any line logged
    // during the start.
    for (const auto& line : log().lines()) EXPECT_EQ(line.message.find(analytics->keys.second), std::string::npos);
}

TEST_F(GameAnalyticsTest, LevelAndSceneEventsBecomeProgressionsWithTheLevelAsText) {
    // InitializeAnalytics is not called in this test, so the bridge must pass events on without a
    // start of its own.
    bridge->LevelStartEvent("12");
    bridge->LevelWinEvent("12");
    bridge->LevelFailedEvent("12");
    bridge->SceneLoadEvent("GamePlay", 12);
    bridge->SceneLoadEvent("MainMenu");
    // A level event puts the level in the first text. A scene event puts the scene name there and
    // the level in the second, so ("GamePlay", 12) becomes "GamePlay", "12", and a scene without a
    // level leaves the second text empty.
    const std::vector<RecordingAnalytics::Progression> expected = {{ProgressionStatus::Start, "12", ""},
                                                                   {ProgressionStatus::Complete, "12", ""},
                                                                   {ProgressionStatus::Fail, "12", ""},
                                                                   {ProgressionStatus::Start, "GamePlay", "12"},
                                                                   {ProgressionStatus::Start, "MainMenu", ""}};
    EXPECT_EQ(analytics->progressions, expected);
    for (const char* line :
         {"Brannock: GameAnalytics: Level Start -> Level : 12", "Brannock: GameAnalytics: Level Win -> Level : 12",
          "Brannock: GameAnalytics: Level Fail -> Level : 12",
          "Brannock: GameAnalytics: Scene Started -> Scene Name : GamePlay | Level : 12",
          "Brannock: GameAnalytics: Scene Started -> Scene Name : MainMenu"})
        EXPECT_TRUE(log().Contains(line)) << line;
}

TEST_F(GameAnalyticsTest, HouseAdEventsAreDesignEventsNamedByStoreAdTypeAndGame) {
    // The event id joins its parts with colons: a click on an Apple banner for Merrow Farm gives
    // OrvikAds:Clicked:Apple:BANNER:Merrow Farm. The log line carries the same parts in another
    // order.
    struct Case {
        Platforms platform;
        bool clicked;
        AdTypes type;
        std::string id;
        std::string line;
    } cases[] = {
        {Platforms::Google, false, AdTypes::INTERSTITIAL, "OrvikAds:Displayed:Google:INTERSTITIAL:Merrow Farm",
         "GameAnalytics: OrvikAds [INTERSTITIAL] : Displayed -> Application Name : Merrow Farm Platform: Google"},
        {Platforms::Apple, true, AdTypes::BANNER, "OrvikAds:Clicked:Apple:BANNER:Merrow Farm",
         "GameAnalytics: OrvikAds [BANNER] : Clicked -> Application Name : Merrow Farm Platform: Apple"},
        {Platforms::Amazon, true, AdTypes::NATIVEVIDEO, "OrvikAds:Clicked:Amazon:NATIVEVIDEO:Merrow Farm",
         "GameAnalytics: OrvikAds [NATIVEVIDEO] : Clicked -> Application Name : Merrow Farm Platform: Amazon"},
        {Platforms::UDP, false, AdTypes::ICON, "OrvikAds:Displayed:UDP:ICON:Merrow Farm",
         "GameAnalytics: OrvikAds [ICON] : Displayed -> Application Name : Merrow Farm Platform: UDP"},
    };
    for (const Case& c : cases) {
        // One bridge serves all four cases, so it has to read the store when the event is sent; a
        // value remembered from its creation would fail here.
        SharedUtils::Platform = c.platform;
        // Without this the second case would find two ids and fail the comparison with a
        // one-element list. The log needs no clearing because each case expects a different line.
        analytics->designs.clear();
        if (c.clicked)
            bridge->CrossPromoAdClicked(c.type, "Merrow Farm");
        else
            bridge->CrossPromoAdDisplayed(c.type, "Merrow Farm");
        EXPECT_EQ(analytics->designs, std::vector<std::string>{c.id});
        EXPECT_TRUE(log().Contains(c.line)) << c.line;
    }
}

TEST_F(GameAnalyticsTest, WithLogsOffTheSdkStillReceivesEveryEvent) {
    // Switched off before the start, so that the setup line InitializeAnalytics otherwise writes
    // is covered too.
    SharedUtils::EnableLogs = false;
    bridge->InitializeAnalytics();
    bridge->LevelStartEvent("1");
    bridge->CrossPromoAdClicked(AdTypes::VIDEO, "X");
    EXPECT_EQ(analytics->progressions.size(), 1u);
    EXPECT_EQ(analytics->designs.size(), 1u);
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(GameAnalyticsTest, AMissingSdkTemplateStopsTheStartAndTheAttributionConnection) {
    auto* attribution = dynamic_cast<engine::LocalAttribution*>(&engine::Sdk::attribution());
    ASSERT_NE(attribution, nullptr);
    // No template is registered under this path in the test, so the bridge has nothing to
    // instantiate and must leave the SDK unstarted.
    TD_GameAnalytics::sdkTemplatePath = "GameAnalytics/Missing";
    bridge->InitializeAnalytics();
    EXPECT_FALSE(bridge->analyticsReady());
    EXPECT_FALSE(analytics->initialized);

    // The second half takes the way through the facade. With the kit address on a closed port the
    // settings fetch fails, and the mediation goes on with the shipped settings.
    web::WebSettings::SetBase("kit", kClosedPort);
    Tandrel* t = CreateTandrel();
    t->StartMediation();
    ASSERT_TRUE(StepUntil([&] { return t->_GameAnalytics; }, 5.0));
    EXPECT_FALSE(t->_GameAnalytics->analyticsReady());
    // With a template present, the start of analytics makes one connection, as the facade's pause
    // test expects; here it must make none.
    EXPECT_EQ(attribution->connectionCount(), 0);
}

}  // namespace
