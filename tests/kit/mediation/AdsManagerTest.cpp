// The game-facing ads facade: the order of every operation's guards and their side effects, the dispatch
// by placement type, and the house/paid alternation kept in the save record.
#include "kit/mediation/AdsManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/SaveData.h"
#include "kit/mediation/TD_PrivacyConsent.h"
#include "tests/kit/mediation/MediationTestEnvironment.h"

namespace {

using mediationtest::FakeCrossPromotion;
using OrvikInteractive::RozoVuvOze::AdPlacements;
using OrvikInteractive::RozoVuvOze::GDKSettings;
using OrvikInteractive::RozoVuvOze::SaveData;
using OrvikInteractive::Shared::PlacementNames;
using OrvikInteractive::Shared::PlacementTypes;
using OrvikInteractive::Tandrel::AdsManager;
using OrvikInteractive::Tandrel::Tandrel;
using OrvikInteractive::Tandrel::TD_PrivacyConsent;

// The two warnings separate the two early exits: this one means there is no facade at all, the
// next that a facade exists but has not been started.
constexpr const char* kNotAvailable = "RozoVuvOze: Tandrel Instance Not Available !";
constexpr const char* kNotInitialized = "RozoVuvOze: Tandrel Instance Not Initialized !";

class AdsManagerTest : public mediationtest::MediationTest {
protected:
    // Both project switches start on, so a test turns off just the one whose effect it examines.
    AdsManagerTest() {
        GDKSettings::Instance().EnableAdvertisements = true;
        GDKSettings::Instance().EnableCrossPromo = true;
        // Has to be registered before a facade is created, as this function is what puts the fake
        // on it. ReadyTandrel later looks the fake up as a component.
        Tandrel::RegisterCrossPromotion(&FakeCrossPromotion::AddTo);
        web::WebSettings::SetBase("kit", kClosedPort);
    }

    // A started facade (the id fetch fails, so the SDK starts with the shipped key) with a ready house
    // interstitial and the ad timer run out.
    Tandrel* ReadyTandrel() {
        Tandrel* t = CreateTandrel();
        t->StartMediation();
        // Waits for the analytics part as well as the initialised flag, because the scene and
        // level events in the operation table are recognised by the analytics log lines.
        EXPECT_TRUE(StepUntil([&] { return t->IsInitialized && t->_GameAnalytics; }, 5.0));
        // Set by hand so that tests need not wait for the timer before an ad may be shown.
        t->canShowAd = true;
        promo = t->GetComponent<FakeCrossPromotion>();
        EXPECT_NE(promo, nullptr);
        // The helper returns a value, so it cannot use ASSERT_NE, which needs a void function. The
        // check above only records a failure, and this test keeps the null pointer from being
        // followed.
        if (promo) promo->interstitialReady = true;
        // Drops what starting up logged, so later checks see only messages caused by the operation
        // under test.
        log().Clear();
        return t;
    }
    // A start is recognised by the consent component that it attaches to the facade. Without a
    // facade the answer is false.
    bool InitializationStarted() {
        Tandrel* t = Tandrel::Instance();
        return t && t->GetComponent<TD_PrivacyConsent>() != nullptr;
    }

    FakeCrossPromotion* promo = nullptr;
};

// Which guards an operation has, in order.
enum class Guards { Facade, CrossPromoFirst, CrossPromoLast };

// One row of the table that the three guard tests share. An operation added to the table is
// covered by all of them without further code.
struct Operation {
    const char* name;
    std::function<void()> call;
    // The place of the cross-promotion check shows when that switch is off. CrossPromoFirst stops
    // before the facade is looked at and gives no warning, while CrossPromoLast still warns about
    // a missing or unstarted facade before the switch matters.
    Guards guards;
    const char* message;  // logged once every guard passed
};

std::vector<Operation> Operations() {
    // Static storage lets the lambdas use the placement without capturing it, and it stays valid
    // after this function has returned the table.
    static constexpr PlacementNames p = PlacementNames::PauseScreen;
    return {
        {"ShowAdvertisement", [] { AdsManager::ShowAdvertisement(p); }, Guards::Facade,
         "RozoVuvOze: Show Advertisement Called ----------> Placement Name : PauseScreen"},
        {"ShowHouseAdvertisement", [] { AdsManager::ShowHouseAdvertisement(p); }, Guards::CrossPromoFirst,
         "RozoVuvOze: Show CrossPromo Called ----------> Placement Name : PauseScreen"},
        {"ShowBanner", [] { AdsManager::ShowBanner(p); }, Guards::Facade,
         "RozoVuvOze: Show Banner Called ----------> Placement Name : PauseScreen"},
        {"HideBanner", [] { AdsManager::HideBanner(); }, Guards::Facade, "RozoVuvOze: Hide Banner Called ---------->"},
        {"ShowRewardedVideo", [] { AdsManager::ShowRewardedVideo(); }, Guards::Facade,
         "RozoVuvOze: Rewarded Video Called ----------> Generic"},
        {"ShowCrosspromoIcon", [] { AdsManager::ShowCrosspromoIcon(); }, Guards::CrossPromoLast,
         "RozoVuvOze: Show Crosspromo Icon Called ---------->"},
        {"HideCrosspromoIcon", [] { AdsManager::HideCrosspromoIcon(); }, Guards::CrossPromoLast,
         "RozoVuvOze: Hide Crosspromo Icon Called ---------->"},
        {"ShowCrosspromoVideo", [] { AdsManager::ShowCrosspromoVideo(); }, Guards::CrossPromoLast,
         "RozoVuvOze: Show Crosspromo Video Called ---------->"},
        {"HideCrosspromoVideo", [] { AdsManager::HideCrosspromoVideo(); }, Guards::CrossPromoLast,
         "RozoVuvOze: Hide Crosspromo Video Called ---------->"},
        {"ShowCrosspromoNativeAd", [] { AdsManager::ShowCrosspromoNativeAd(); }, Guards::CrossPromoFirst,
         "RozoVuvOze: Show Crosspromo NativeAd Called ---------->"},
        {"HideCrosspromoNativeAd", [] { AdsManager::HideCrosspromoNativeAd(); }, Guards::CrossPromoFirst,
         "RozoVuvOze: Hide Crosspromo NativeAd Called ---------->"},
        {"SceneLoadEvent", [] { AdsManager::SceneLoadEvent("GamePlay"); }, Guards::Facade,
         "Brannock: GameAnalytics: Scene Started -> Scene Name : GamePlay"},
        {"SceneLoadEvent(level)", [] { AdsManager::SceneLoadEvent("GamePlay", 4); }, Guards::Facade,
         "Brannock: GameAnalytics: Scene Started -> Scene Name : GamePlay | Level : 4"},
        {"LevelStartEvent", [] { AdsManager::LevelStartEvent(4); }, Guards::Facade,
         "Brannock: GameAnalytics: Level Start -> Level : 4"},
        {"LevelCompletedEvent", [] { AdsManager::LevelCompletedEvent(4); }, Guards::Facade,
         "Brannock: GameAnalytics: Level Win -> Level : 4"},
        {"LevelFailedEvent", [] { AdsManager::LevelFailedEvent(4); }, Guards::Facade,
         "Brannock: GameAnalytics: Level Fail -> Level : 4"},
    };
}

// With cross promotion off, ShowHouseAdvertisement stops silently and the warning count is 0.
// ShowCrosspromoIcon checks the facade first, so it still warns once.
TEST_F(AdsManagerTest, WithoutAFacadeOnlyTheAvailabilityWarningIsGiven) {
    for (bool crossPromo : {true, false}) {
        GDKSettings::Instance().EnableCrossPromo = crossPromo;
        for (const Operation& op : Operations()) {
            log().Clear();
            op.call();
            const bool stoppedByCrossPromo = !crossPromo && op.guards == Guards::CrossPromoFirst;
            EXPECT_EQ(log().Count(kNotAvailable), stoppedByCrossPromo ? 0 : 1) << op.name << " " << crossPromo;
            EXPECT_FALSE(log().Contains(kNotInitialized)) << op.name;
            EXPECT_FALSE(log().Contains(op.message)) << op.name;
        }
    }
    // The query has no facade to ask and must answer false instead of failing.
    EXPECT_FALSE(AdsManager::IsRewardVideoAvailable());
}

TEST_F(AdsManagerTest, AnUnstartedFacadeIsWarnedAboutAndStartedUnlessAnEarlierGuardStops) {
    for (bool crossPromo : {true, false}) {
        for (const Operation& op : Operations()) {
            // A call on an unstarted facade starts it, so each operation needs a new one. The step
            // lets the old facade go before its successor is created.
            if (Tandrel* old = Tandrel::Instance()) {
                engine::Destroy(old->gameObject());
                harness.Step();
            }
            GDKSettings::Instance().EnableCrossPromo = crossPromo;
            CreateTandrel();
            log().Clear();
            op.call();
            const bool stoppedByCrossPromo = !crossPromo && op.guards == Guards::CrossPromoFirst;
            EXPECT_FALSE(log().Contains(kNotAvailable)) << op.name;
            EXPECT_EQ(log().Count(kNotInitialized), stoppedByCrossPromo ? 0 : 1) << op.name << " " << crossPromo;
            // The same call that gives the warning also begins the start, and no frame is stepped
            // in between. A call stopped earlier by the cross-promotion switch must leave the
            // facade unstarted.
            EXPECT_EQ(InitializationStarted(), !stoppedByCrossPromo) << op.name << " " << crossPromo;
            // The operation that triggered the start is not carried out in that call, so its own
            // message must be absent.
            EXPECT_FALSE(log().Contains(op.message)) << op.name;
        }
    }
}

TEST_F(AdsManagerTest, AStartedFacadeGetsEveryCallAndTheCrossPromotionSwitchIsCheckedWhereItsGuardSits) {
    ReadyTandrel();
    for (bool crossPromo : {true, false}) {
        GDKSettings::Instance().EnableCrossPromo = crossPromo;
        for (const Operation& op : Operations()) {
            log().Clear();
            op.call();
            const bool crossPromoGuarded = op.guards != Guards::Facade;
            // Once the facade is started, the position of the cross-promotion guard no longer
            // matters: with the switch off both guarded kinds are stopped, and the facade-only
            // operations still go through.
            EXPECT_EQ(log().Contains(op.message), crossPromo || !crossPromoGuarded) << op.name << " " << crossPromo;
            EXPECT_FALSE(log().Contains(kNotAvailable)) << op.name;
            EXPECT_FALSE(log().Contains(kNotInitialized)) << op.name;
        }
    }
}

// The unwanted messages prove the order of the checks. With ads off for the project, no text
// containing "Placement" may appear, so the placement was not reached.
TEST_F(AdsManagerTest, ShowAdsChecksTheProjectThenThePlacementThenDispatchesByType) {
    Tandrel* t = ReadyTandrel();
    struct Case {
        bool adsOn;
        AdPlacements placement;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        // How many house interstitials the fake must have been asked for, which tells a house ad
        // from a paid one apart from the log.
        int houseShows;
    } cases[] = {
        {false,
         {true, PlacementNames::LevelComplete, PlacementTypes::Network},
         {"RozoVuvOze: Ads are turned off for this Project !"},
         {"Placement", "Show Advertisement", kNotAvailable},
         0},
        {true,
         {false, PlacementNames::LevelComplete, PlacementTypes::Network},
         {"RozoVuvOze: Ads are turned off for this Placement !"},
         {"Show Advertisement"},
         0},
        {true,
         {true, PlacementNames::LevelComplete, PlacementTypes::Network},
         {"Show Advertisement Called ----------> Placement Name : LevelComplete", "Brannock: Showing Interstitial."},
         {"CrossPromo Called"},
         0},
        {true,
         {true, PlacementNames::LoadingScreen, PlacementTypes::CrossPromo},
         {"Show CrossPromo Called ----------> Placement Name : LoadingScreen", "Hide Banner Called"},
         {"Show Advertisement Called"},
         1},
        {true,
         {true, PlacementNames::MainMenu, PlacementTypes::Both},
         {"Show CrossPromo Called ----------> Placement Name : MainMenu"},
         {"Show Advertisement Called"},
         1},
    };
    // The Both case alternates through a counter in the save record. A fresh record makes its
    // first choice a house ad, whereas without a record it would be a paid one.
    SaveData::SetInstance(std::make_shared<SaveData>());
    for (const Case& c : cases) {
        GDKSettings::Instance().EnableAdvertisements = c.adsOn;
        // The loaded flag and the timer flag are set again for each case, so an ad shown by one
        // case cannot decide the outcome of the next.
        t->isInterstitialLoaded = true;
        t->canShowAd = true;
        promo->calls.clear();
        log().Clear();
        AdsManager::ShowAds(c.placement);
        for (const std::string& text : c.present) EXPECT_TRUE(log().Contains(text)) << text;
        for (const std::string& text : c.absent) EXPECT_FALSE(log().Contains(text)) << text;
        EXPECT_EQ(promo->Count("ShowInterstitialAd"), c.houseShows);
    }
}

// Readiness is checked before the banner is hidden, so the fallback to a paid ad leaves the banner
// alone and does not log a house ad that was not shown.
TEST_F(AdsManagerTest, AHouseAdThatIsNotReadyFallsBackToAPaidOneAndLeavesTheBanner) {
    ReadyTandrel();
    promo->interstitialReady = false;
    AdsManager::ShowHouseAdvertisement(PlacementNames::LevelComplete);
    EXPECT_TRUE(log().Contains("Show Advertisement Called ----------> Placement Name : LevelComplete"));
    EXPECT_FALSE(log().Contains("Hide Banner Called"));
    EXPECT_FALSE(log().Contains("Show CrossPromo Called"));
}

TEST_F(AdsManagerTest, AlternationFromAFreshSaveShowsOneHouseAdInEverySix) {
    ReadyTandrel();
    SaveData::SetInstance(std::make_shared<SaveData>());
    std::string choices;
    std::vector<int> counters;
    for (int call = 0; call < 13; ++call) {
        // The fake's calls are not cleared between rounds, so a house ad is recognised by the
        // count rising during this one call. Anything else is noted as P.
        const int before = promo->Count("ShowInterstitialAd");
        AdsManager::ShowHouseAdvertisementConditional(PlacementNames::MainMenu);
        choices += promo->Count("ShowInterstitialAd") > before ? 'H' : 'P';
        counters.push_back(SaveData::Instance()->OrvikAdsConditionalCounter);
    }
    // House ads come on calls 1, 6 and 12, when the counter stands at 0 or 5 before the call. The
    // first gap is shorter because a fresh record starts at 0, a value the counter does not return
    // to.
    EXPECT_EQ(choices,
              "HPPPPHP"
              "PPPPHP");
    // These are the values after each call: the counter climbs to 6 and then restarts at 1, not 0,
    // which gives the steady cycle of six.
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1}));
    EXPECT_TRUE(std::filesystem::exists(DataFile("SavedGame.json"))) << "each choice is saved";
}

TEST_F(AdsManagerTest, AlternationWithCrossPromotionOffShowsPaidAdsAndKeepsTheCounter) {
    ReadyTandrel();
    SaveData::SetInstance(std::make_shared<SaveData>());
    // At 5 the alternation would pick a house ad if cross promotion were on, so the paid ad here
    // can only come from the switch. The counter must stay at 5 and not advance to 6.
    SaveData::Instance()->OrvikAdsConditionalCounter = 5;
    GDKSettings::Instance().EnableCrossPromo = false;
    AdsManager::ShowHouseAdvertisementConditional(PlacementNames::MainMenu);
    EXPECT_TRUE(log().Contains("Show Advertisement Called ----------> Placement Name : MainMenu"));
    EXPECT_EQ(promo->Count("ShowInterstitialAd"), 0);
    EXPECT_EQ(SaveData::Instance()->OrvikAdsConditionalCounter, 5);
}

// A house interstitial is ready and cross promotion is on, so the missing save record is what
// decides: with no counter to read, the choice falls to the paid ad.
TEST_F(AdsManagerTest, AlternationWithoutASaveRecordShowsAPaidAd) {
    ReadyTandrel();
    AdsManager::ShowHouseAdvertisementConditional(PlacementNames::MainMenu);
    EXPECT_TRUE(log().Contains("Show Advertisement Called ----------> Placement Name : MainMenu"));
    EXPECT_EQ(promo->Count("ShowInterstitialAd"), 0);
}

}  // namespace
