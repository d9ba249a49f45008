// The mediation facade without the kit server: its real-time ad timer, the SDK start with the shipped keys
// after a failed fetch, banners, interstitials and rewarded videos through the local ad network, the
// repeated-start guard, the house-ad wrappers, pause and resume.
#include "kit/mediation/Tandrel.h"

#include <gtest/gtest.h>

#include "kit/mediation/TD_GameAnalytics.h"
#include "kit/mediation/TD_PrivacyConsent.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/sdk/LocalAttribution.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/kit/mediation/MediationTestEnvironment.h"

namespace {

using mediationtest::FakeCrossPromotion;
using OrvikInteractive::Shared::AdTypes;
using OrvikInteractive::Shared::Platforms;
using OrvikInteractive::Tandrel::Tandrel;
using OrvikInteractive::Tandrel::TD_GameAnalytics;
using OrvikInteractive::Tandrel::TD_PrivacyConsent;
using OrvikInteractive::Tandrel::TDSettings;

// Each test starts from the mediation fixture and differs only in what it sets before the
// mediation start. Settings, stored consent, platform, ad network and cross-promotion factory are
// put in place first, because the start is where the tests expect them to take effect. Time moves
// only when a test steps the harness, so checks between two steps see one unchanged moment.
class TandrelTest : public mediationtest::MediationTest {
protected:
    // The base constructor has already cleared the web settings, so the base set here survives. A
    // refused connection makes the fetch fail quickly, which keeps the start within the few
    // seconds the tests allow.
    TandrelTest() { web::WebSettings::SetBase("kit", kClosedPort); }

    // The mediation started the way the consent step starts it; the fetch fails to connect, so the SDK
    // starts with the shipped settings.
    Tandrel* StartedTandrel() {
        // Returns once the SDK has reported itself started. With an empty mediation key that never
        // happens and the wait runs out, so the empty-key test drives the start itself.
        Tandrel* t = CreateTandrel();
        t->StartMediation();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a pointer. After a timeout the caller
        // therefore still gets the component.
        EXPECT_TRUE(StepUntil([&] { return t->IsInitialized; }, 5.0));
        return t;
    }
};

TEST_F(TandrelTest, OneLiveComponentOnAKeptObjectAndASecondCopyRemovesItself) {
    Tandrel* first = CreateTandrel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "Tandrel");
    EXPECT_EQ(Tandrel::Instance(), first);
    // Asking again hands back the live component, so callers need not check whether one exists.
    EXPECT_EQ(CreateTandrel(), first);

    engine::GameObject* other = engine::GameObject::Create("Another");
    other->AddComponent<Tandrel>();
    // The second copy is added directly, past CreateIfMissing, and needs a frame to remove itself
    // together with its object.
    harness.Step();
    EXPECT_EQ(Tandrel::Instance(), first);
    EXPECT_EQ(engine::GameObject::Find("Another"), nullptr) << "the copy's object is removed";

    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Next");
    harness.Step(2);
    EXPECT_EQ(Tandrel::Instance(), first) << "kept across scene loads";
}

TEST_F(TandrelTest, FullScreenAdsWaitForTheAdDelayInRealTimeEvenWhileTheGameIsPaused) {
    Tandrel* t = StartedTandrel();
    // The harness clock behind StepSeconds is not slowed by the time scale: the 10 seconds stepped
    // next are only 0.1 s of game time, so a timer running on scaled time would be far from done
    // later on.
    engine::Time::SetTimeScale(0.01f);
    StepSeconds(10.0);
    // With an interstitial loaded, the refusal below can only come from the timer and not from a
    // missing ad.
    ASSERT_TRUE(t->isInterstitialLoaded);
    log().Clear();
    EXPECT_FALSE(t->ShowInterstitial());
    EXPECT_TRUE(log().Contains("Brannock: Cannot show interstitial before 30 seconds !"));
    // No cross-promotion is registered here, yet the timer's message still appears, so the timer
    // is checked before the house ad is.
    EXPECT_FALSE(t->ShowCrosspromoInterstitial());
    EXPECT_TRUE(log().Contains("Brannock: Cannot show crosspromo interstitial before 30 seconds !"));
    EXPECT_FALSE(Tandrel::CanShowAd());

    // Brings the total to 10 + 21 = 31 seconds, just past the 30-second delay.
    StepSeconds(21.0);
    EXPECT_TRUE(Tandrel::CanShowAd()) << "30 s of real time have passed although only 0.3 s of game time did";
    EXPECT_TRUE(t->ShowInterstitial());
    EXPECT_TRUE(log().Contains("Brannock: Showing Interstitial."));

    // The ad closes by itself after a few seconds; the next one is refused for the whole delay again.
    ASSERT_TRUE(StepUntil([&] { return !t->canShowAd; }, 5.0));
    // Counting starts when canShowAd has dropped: 5 seconds are still inside the delay, and the 26
    // that follow make 31.
    StepSeconds(5.0);
    ASSERT_TRUE(t->isInterstitialLoaded) << "the next interstitial was requested on close";
    EXPECT_FALSE(t->ShowInterstitial());
    StepSeconds(26.0);
    EXPECT_TRUE(t->ShowInterstitial());
}

TEST_F(TandrelTest, TheAdDelayOfTheSettingsSetsTheTimerButTheMessageNames30Seconds) {
    // Must be set before the component starts, since the timer takes its length from it.
    TDSettings::Instance().AdDelay = 5.0f;
    Tandrel* t = StartedTandrel();
    EXPECT_FLOAT_EQ(t->adTimer, 5.0f);
    log().Clear();
    EXPECT_FALSE(t->ShowInterstitial());
    EXPECT_TRUE(log().Contains("Cannot show interstitial before 30 seconds !"));
    // Half a second more than the 5-second delay, so the check does not depend on the exact frame
    // in which the timer runs out.
    StepSeconds(5.5);
    EXPECT_TRUE(t->canShowAd);
}

TEST_F(TandrelTest, FailedFetchStartsTheSdkWithTheShippedKeyAndTheStoredConsent) {
    // Stored before the start, which reads it and passes it on to the SDK as the consent value.
    engine::PlayerPrefs::SetInt("ConsentGiven", 1);
    Tandrel* t = StartedTandrel();
    EXPECT_TRUE(log().Contains("Brannock: Initializing Mediation!"));
    EXPECT_TRUE(log().Contains("Brannock: Fetching mediation data from server !"));
    EXPECT_FALSE(log().Contains("Brannock: Mediation data fetched from server !"));
    // Stops the test unless exactly one key was recorded, so reading keys[0] next is valid.
    ASSERT_EQ(adNetwork->keys.size(), 1u);
    EXPECT_EQ(adNetwork->keys[0], TDSettings::GetMediationKey_Google());
    EXPECT_TRUE(t->ConsentGiven);
    EXPECT_EQ(adNetwork->consent(), std::optional<bool>(true));
    EXPECT_TRUE(log().Contains("Brannock: Requesting Banner."));
    EXPECT_TRUE(log().Contains("Brannock: Requesting Interstitial."));
    EXPECT_TRUE(log().Contains("Brannock: Initializing Crosspromo!"));
    EXPECT_TRUE(log().Contains("Brannock: Initializing Analytics !"));
    EXPECT_NE(t->GetComponent<TD_GameAnalytics>(), nullptr);
    // The SDK receives the key, but no log line may contain it. The check also needs a non-empty
    // key: find with an empty string matches at position 0 and would fail on every line.
    for (const auto& line : log().lines())
        EXPECT_EQ(line.message.find(TDSettings::GetMediationKey_Google()), std::string::npos) << line.message;
}

TEST_F(TandrelTest, TheStoreChoosesTheKey) {
    struct Case {
        Platforms platform;
        bool apple;
    } cases[] = {
        {Platforms::Google, false}, {Platforms::Amazon, false}, {Platforms::UDP, false}, {Platforms::Apple, true}};
    for (const Case& c : cases) {
        TDSettings::SetPlatform(c.platform);
        // A new recorder for each store, installed before the start, so its list holds that case's
        // key alone. Keeping it in the fixture's member lets the checks below read the same object
        // the SDK uses.
        adNetwork = std::make_shared<mediationtest::RecordingAdNetwork>();
        engine::Sdk::SetAdNetwork(adNetwork);
        StartedTandrel();
        ASSERT_EQ(adNetwork->keys.size(), 1u);
        EXPECT_EQ(adNetwork->keys[0],
                  c.apple ? TDSettings::GetMediationKey_Apple() : TDSettings::GetMediationKey_Google());
        // CreateIfMissing would otherwise return the component already started for the previous
        // store. The step lets the destruction finish before the next case.
        engine::Destroy(Tandrel::Instance()->gameObject());
        harness.Step();
    }
}

TEST_F(TandrelTest, EmptyKeyStartsNoSdkAndRepeatedStartsAddNoSecondComponents) {
    // The empty key stops only the SDK start; cross-promotion and analytics are still set up, as
    // the checks below require.
    TDSettings::Instance().MEDKEY_Google.clear();
    Tandrel::RegisterCrossPromotion(&FakeCrossPromotion::AddTo);
    Tandrel* t = CreateTandrel();
    for (int start = 0; start < 3; ++start) {
        t->StartMediation();
        t->StartMediation();  // while the first is under way: nothing more
        // IsInitialized stays false without a key, so the analytics message marks the end of a
        // start. The count must be exactly 1, 2 and then 3.
        ASSERT_TRUE(StepUntil([&] { return log().Count("Brannock: Initializing Analytics !") == start + 1; }, 5.0));
    }
    EXPECT_FALSE(t->IsInitialized);
    // Six calls were made in three pairs, and three messages show that the second call of each
    // pair was ignored.
    EXPECT_EQ(log().Count("Brannock: Mediation key is empty. Aborting initialization !"), 3);
    EXPECT_TRUE(adNetwork->keys.empty());
    EXPECT_EQ(t->gameObject()->GetComponents<TD_GameAnalytics>().size(), 1u);
    auto promos = t->gameObject()->GetComponents<FakeCrossPromotion>();
    ASSERT_EQ(promos.size(), 1u);
    EXPECT_EQ(promos[0]->initializeCalls, 1);
    EXPECT_TRUE(t->IsCrossPromoInitialized());

    // Analytics still reach the SDK once per event.
    harness.log().Clear();
    // A duplicate analytics component would show up here as a second line for the same event.
    t->LevelStartEvent(3);
    EXPECT_EQ(log().Count("GameAnalytics: Level Start -> Level : 3"), 1);
}

TEST_F(TandrelTest, BannerLoadsHiddenAndShowsOnRequest) {
    Tandrel* t = StartedTandrel();
    int loadedEvents = 0;
    // The event is static and outlives the test, while the handler refers to a local counter, so
    // it is removed under the same owner at the end.
    Tandrel::OnBannerAdLoaded->Add(this, 1, [&] { ++loadedEvents; });
    ASSERT_TRUE(StepUntil([&] { return t->isBannerLoaded; }, 5.0));
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_TRUE(log().Contains("Brannock: Banner Loaded."));
    EXPECT_FALSE(adNetwork->bannerVisible()) << "a loaded banner waits for a screen to ask";
    EXPECT_TRUE(t->IsBannerAvailable());

    t->ShowBanner();
    EXPECT_TRUE(log().Contains("Brannock: Showing Banner."));
    EXPECT_TRUE(adNetwork->bannerVisible());

    log().Clear();
    t->HideBanner();
    EXPECT_TRUE(log().Contains("Brannock: Destroying Banner."));
    // Hiding destroys the banner and at once requests a replacement, which has to load before
    // anything can be shown again.
    EXPECT_EQ(log().Count("Brannock: Requesting Banner."), 1);
    EXPECT_FALSE(t->isBannerLoaded);
    EXPECT_FALSE(adNetwork->bannerVisible());

    // Without a loaded banner, showing asks for exactly one.
    log().Clear();
    // No frame has passed since the hide, so the replacement cannot have arrived yet.
    t->ShowBanner();
    EXPECT_EQ(log().Count("Brannock: Requesting Banner."), 1);
    EXPECT_FALSE(log().Contains("Showing Banner."));
    Tandrel::OnBannerAdLoaded->RemoveAll(this);
}

TEST_F(TandrelTest, BannerLoadFailureIsLoggedWithTheSdkError) {
    // Set before the start, because the first banner and interstitial are requested during it.
    engine::Settings::Set("ads.fill", "0");
    Tandrel* t = StartedTandrel();
    ASSERT_TRUE(StepUntil([&] { return log().Contains("Brannock: Banner Failed to load: "); }, 5.0));
    EXPECT_FALSE(t->isBannerLoaded);
    EXPECT_FALSE(t->IsInterstitialAvailable());
}

TEST_F(TandrelTest, RewardedVideoShowsOnlyWhenAvailableAndReportsItsReward) {
    Tandrel* t = StartedTandrel();
    int rewards = 0;
    Tandrel::OnRewardedVideoCompleted->Add(this, 1, [&] { ++rewards; });
    // Checked before any further frame, while the first video is still loading, so the silent
    // refusal can be observed.
    ASSERT_FALSE(t->IsRewardedVideoAvailable());
    log().Clear();
    t->ShowRewardedVideo();
    EXPECT_TRUE(log().lines().empty()) << "an unavailable video does nothing and says nothing";

    ASSERT_TRUE(StepUntil([&] { return t->IsRewardedVideoAvailable(); }, 5.0));
    EXPECT_TRUE(t->isRewardedVideoAvailable);
    EXPECT_TRUE(log().Contains("Brannock: RewardedVideo Loaded."));
    t->ShowRewardedVideo();
    EXPECT_TRUE(log().Contains("Brannock: Showing RewardedVideo."));
    ASSERT_TRUE(StepUntil([&] { return rewards == 1; }, 5.0));
    EXPECT_TRUE(log().Contains("Brannock: RewardedVideo completed."));
    Tandrel::OnRewardedVideoCompleted->RemoveAll(this);
}

TEST_F(TandrelTest, HouseAdWrappersForwardToTheCrossPromotionAndRespectTheTimer) {
    // Registered before the start, which is when the factory is called to add the component to the
    // facade's object.
    Tandrel::RegisterCrossPromotion(&FakeCrossPromotion::AddTo);
    Tandrel* t = CreateTandrel();
    // Before the mediation start there is no cross-promotion: the wrappers do nothing.
    EXPECT_FALSE(t->IsCrossPromoInitialized());
    EXPECT_FALSE(t->ShowCrosspromoNativeAd());
    t->ShowCrosspromoIcon();

    t->StartMediation();
    ASSERT_TRUE(StepUntil([&] { return t->crossPromotion() != nullptr; }, 5.0));
    auto* promo = t->GetComponent<FakeCrossPromotion>();
    ASSERT_NE(promo, nullptr);
    promo->interstitialReady = promo->interstitialVideoReady = true;
    EXPECT_FALSE(t->ShowCrosspromoInterstitial()) << "the timer has not run out";
    EXPECT_FALSE(t->ShowCrosspromoInterstitialVideo());
    // Opens the timer directly instead of stepping through the delay. No frame runs after this, so
    // the flag changes only through the calls made here.
    t->canShowAd = true;
    EXPECT_TRUE(t->ShowCrosspromoInterstitial());
    EXPECT_TRUE(t->ShowCrosspromoInterstitialVideo());
    // The ad still counts as ready, so the call is forwarded and recorded, but the wrapper passes
    // on the component's refusal.
    promo->interstitialShows = false;
    EXPECT_FALSE(t->ShowCrosspromoInterstitial()) << "a ready ad that could not be shown is no success";

    EXPECT_FALSE(t->ShowCrosspromoNativeAd());
    EXPECT_FALSE(t->ShowCrosspromoNativeVideoAd());
    promo->nativeReady = promo->nativeVideoReady = true;
    EXPECT_TRUE(t->ShowCrosspromoNativeAd());
    EXPECT_TRUE(t->ShowCrosspromoNativeAdWithPosition(1, 2));
    EXPECT_TRUE(t->ShowCrosspromoNativeVideoAd());
    EXPECT_TRUE(t->ShowCrosspromoNativeVideoAdWithPosition(1, 2));
    t->ShowCrosspromoIcon();
    t->ShowCrosspromoBanner();
    t->ShowCrosspromoVideo();
    t->ShowCrosspromoVideoWithPosition(3, 4);
    t->HideCrosspromoIcon();
    t->HideCrosspromoBanner();
    t->HideCrosspromoVideo();
    t->HideCrosspromoNativeAd();
    t->HideCrosspromoNativeVideoAd();
    t->DestroyCrossPromo(AdTypes::INTERSTITIAL);
    // Calls refused by the timer or for lack of readiness leave no entry, so the list begins with
    // the first interstitial after canShowAd was set. Both positioned native wrappers arrive as
    // ShowNativeAdWithPosition, and each Hide wrapper arrives as DestroyAd with its own ad type.
    const std::vector<std::string> expected = {"ShowInterstitialAd",
                                               "ShowInterstitialVideoAd",
                                               "ShowInterstitialAd",
                                               "ShowNativeAd",
                                               "ShowNativeAdWithPosition",
                                               "ShowNativeVideoAd",
                                               "ShowNativeAdWithPosition",
                                               "ShowIconAd",
                                               "ShowBannerAd",
                                               "ShowVideoAd",
                                               "ShowVideoWithPosition",
                                               "DestroyAd:ICON",
                                               "DestroyAd:BANNER",
                                               "DestroyAd:VIDEO",
                                               "DestroyAd:NATIVE",
                                               "DestroyAd:NATIVEVIDEO",
                                               "DestroyAd:INTERSTITIAL"};
    EXPECT_EQ(promo->calls, expected);

    t->ResetAdTimer();
    EXPECT_FALSE(t->canShowAd);
    EXPECT_FALSE(t->ShowCrosspromoInterstitial());
}

TEST_F(TandrelTest, PauseAndResumeReachTheSdkAndResumeReconnectsAttribution) {
    // A pointer dynamic_cast gives null for any other attribution type, which the next line turns
    // into a clear failure.
    auto* attribution = dynamic_cast<engine::LocalAttribution*>(&engine::Sdk::attribution());
    ASSERT_NE(attribution, nullptr);
    Tandrel* t = CreateTandrel();
    t->OnApplicationPause(true);
    EXPECT_FALSE(adNetwork->paused()) << "nothing reaches an SDK that was never started";

    t->StartMediation();
    ASSERT_TRUE(StepUntil([&] { return t->IsInitialized; }, 5.0));
    // Taken as the baseline: pausing must leave it at 1, and resuming must raise it to 2.
    const int connections = attribution->connectionCount();
    EXPECT_EQ(connections, 1) << "connected once when analytics started";
    t->OnApplicationPause(true);
    EXPECT_TRUE(adNetwork->paused());
    EXPECT_EQ(attribution->connectionCount(), connections);
    t->OnApplicationPause(false);
    EXPECT_FALSE(adNetwork->paused());
    EXPECT_EQ(attribution->connectionCount(), connections + 1);
}

TEST_F(TandrelTest, ConsentDialogueOperationsNeedTheConsentStep) {
    Tandrel* t = CreateTandrel();
    t->ShowConsentDialogue();  // no consent component yet: nothing happens
    t->HideConsentDialogue();
    EXPECT_EQ(t->GetComponent<TD_PrivacyConsent>(), nullptr);
    t->Initialize();
    // The second call must find the existing consent component instead of adding another.
    t->Initialize();
    EXPECT_EQ(t->gameObject()->GetComponents<TD_PrivacyConsent>().size(), 1u);
    EXPECT_EQ(t->_Privacy.get(), t->GetComponent<TD_PrivacyConsent>());
}

}  // namespace
