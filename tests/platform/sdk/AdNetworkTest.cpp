/*
 * Drives the ad network behind Sdk on the fixture's virtual clock and checks which events it
 * raises, in what order and when. EventRecorder subscribes to the network and notes each event as
 * it arrives, while Step and StepSeconds move time on so that pending loads and shows can finish.
 * HeadlessAdPresenter closes a full-screen ad by itself after a while; ManualPresenter leaves that
 * to the test. The recorder is tied to the network it was attached to, so tests that restart the
 * engine attach it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/sdk/HeadlessAdPresenter.h"
#include "platform/sdk/IAdPresenter.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/Sdk.h"
#include "tests/platform/services/EngineFixture.h"

namespace {

using engine::AdError;
using engine::IAdNetworkSdk;
using engine::Sdk;
using engine::Settings;

constexpr const char* kAppKey = "1a2b3c4d5e";

// Every event of the ad network, in the order raised, with the real time it arrived at.
struct EventRecorder {
    struct Entry {
        std::string name;
        double at;
        // The error code as text for failures, name and amount for a reward, otherwise empty.
        std::string detail;
    };
    std::vector<Entry> entries;

    // The handlers capture this recorder's address, so it must stay in place for as long as the
    // network can raise events. Every subscription passes a number of its own, from 1 to 12.
    void Attach(IAdNetworkSdk& sdk) {
        // plain and error build handlers. The name is kept as a bare pointer, which holds because
        // every caller passes a string literal.
        auto plain = [this](const char* name) { return [this, name] { Note(name); }; };
        auto error = [this](const char* name) {
            return [this, name](AdError e) { Note(name, std::to_string(e.code)); };
        };
        sdk.onBannerAdLoaded.Add(this, 1, plain("banner loaded"));
        sdk.onBannerAdLoadFailed.Add(this, 2, error("banner load failed"));
        sdk.onInterstitialAdReady.Add(this, 3, plain("interstitial ready"));
        sdk.onInterstitialAdLoadFailed.Add(this, 4, error("interstitial load failed"));
        sdk.onInterstitialAdOpened.Add(this, 5, plain("interstitial opened"));
        sdk.onInterstitialAdClosed.Add(this, 6, plain("interstitial closed"));
        sdk.onInterstitialAdShowFailed.Add(this, 7, error("interstitial show failed"));
        // The flag becomes part of the name, so a change in either direction can be told apart in
        // a list of names.
        sdk.onRewardedVideoAvailabilityChanged.Add(
            this, 8, [this](bool available) { Note(available ? "rewarded available" : "rewarded unavailable"); });
        sdk.onRewardedVideoAdOpened.Add(this, 9, plain("rewarded opened"));
        sdk.onRewardedVideoAdClosed.Add(this, 10, plain("rewarded closed"));
        sdk.onRewardedVideoAdRewarded.Add(this, 11, [this](engine::AdPlacementInfo p) {
            // A reward named Virtual Item with amount 1 is noted as "Virtual Item x1".
            Note("rewarded", p.rewardName + " x" + std::to_string(p.rewardAmount));
        });
        sdk.onRewardedVideoAdShowFailed.Add(this, 12, error("rewarded show failed"));
    }
    // The time is read on arrival, so it is the time of the frame that delivered the event, not of
    // the call that caused it.
    void Note(const std::string& name, std::string detail = "") {
        entries.push_back({name, engine::Time::realtimeSinceStartup(), std::move(detail)});
    }
    std::vector<std::string> Names(bool withRewardedAvailability = true) const {
        std::vector<std::string> names;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. It lets a test pass false to leave out "rewarded available", which turns up
        // without a load call because the rewarded video loads by itself after Init.
        for (const auto& e : entries)
            if (withRewardedAvailability || e.name.rfind("rewarded ava", 0) != 0) names.push_back(e.name);
        return names;
    }
    // Returns the first entry with exactly this name, so "rewarded" does not match "rewarded
    // closed". The pointer leads into the vector and may dangle once another event is noted, so
    // use it before the next step.
    const Entry* Find(const std::string& name) const {
        for (const auto& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
};

class AdNetworkTest : public servicestest::EngineFixture {
protected:
    // The base class has to start the engine first. Attaching here means that no event of a test
    // body is missed.
    void SetUp() override {
        EngineFixture::SetUp();
        recorder.Attach(Sdk::adNetwork());
    }
    IAdNetworkSdk& ads() { return Sdk::adNetwork(); }
    // The cast is unchecked and holds only while the default presenter is installed. Tests that
    // install a ManualPresenter must not call this.
    engine::HeadlessAdPresenter& presenter() { return static_cast<engine::HeadlessAdPresenter&>(Sdk::adPresenter()); }
    EventRecorder recorder;
};

TEST_F(AdNetworkTest, InterstitialEventsComeInOrderOnTheirTimes) {
    ads().SetConsent(true);
    ads().Init(kAppKey);
    double loadAt = engine::Time::realtimeSinceStartup();
    ads().LoadInterstitial();
    EXPECT_TRUE(recorder.entries.empty()) << "nothing is raised inside a call";

    // Stops short of the one-second load; the next 0.4 seconds bring the total to 1.2 and pass it.
    StepSeconds(0.8);
    EXPECT_FALSE(ads().IsInterstitialReady());
    StepSeconds(0.4);
    ASSERT_TRUE(ads().IsInterstitialReady());
    const auto* ready = recorder.Find("interstitial ready");
    ASSERT_NE(ready, nullptr);
    // Events arrive on frames of 0.1 seconds, so the tolerance is just over one frame.
    EXPECT_NEAR(ready->at - loadAt, 1.0, 0.11) << "the default load takes one second";

    ads().ShowInterstitial();
    double shownAt = engine::Time::realtimeSinceStartup();
    EXPECT_FALSE(ads().IsInterstitialReady()) << "showing uses the interstitial up";
    EXPECT_EQ(recorder.Find("interstitial opened"), nullptr);
    // The opened event needs a frame of its own, just as the load events do.
    Step();
    ASSERT_NE(recorder.Find("interstitial opened"), nullptr);
    EXPECT_TRUE(presenter().fullScreenOpen());

    // Two frames more than the two seconds the headless presenter keeps an ad open.
    StepSeconds(2.2);
    EXPECT_FALSE(presenter().fullScreenOpen());
    const auto* closed = recorder.Find("interstitial closed");
    ASSERT_NE(closed, nullptr);
    EXPECT_NEAR(closed->at - shownAt, 2.0, 0.11) << "the headless presenter closes after ads.autoCloseSeconds";

    EXPECT_EQ(recorder.Names(false),
              (std::vector<std::string>{"interstitial ready", "interstitial opened", "interstitial closed"}));
}

TEST_F(AdNetworkTest, NoFillFailsEveryLoadAndARewardedRetryPicksUpLaterFill) {
    // With fill at 0 a load still takes its time but ends in a failure.
    Settings::Set("ads.fill", "0");
    ads().Init(kAppKey);
    ads().LoadBanner(engine::AdBannerSize::SMART, engine::AdBannerPosition::BOTTOM);
    ads().LoadInterstitial();
    StepSeconds(2);

    // Availability is included here, so the list also shows that a rewarded load without fill
    // raises no event of its own.
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"banner load failed", "interstitial load failed"}));
    EXPECT_EQ(recorder.entries[0].detail, std::to_string(AdError::kNoFill));
    EXPECT_FALSE(ads().IsInterstitialReady());
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());
    EXPECT_FALSE(presenter().bannerVisible());

    Settings::Set("ads.fill", "1");
    // Long enough for a whole retry wait, wherever the current one stands, plus the one-second
    // load that follows it.
    StepSeconds(engine::LocalAdNetwork::kRewardedRetrySeconds + 1.5);
    EXPECT_TRUE(ads().IsRewardedVideoAvailable());
    ASSERT_NE(recorder.Find("rewarded available"), nullptr);
}

TEST_F(AdNetworkTest, SlowLoadsTakeTheConfiguredTime) {
    // Applies to the rewarded video as well, so neither ad may be there after 4.8 seconds and both
    // must be after 5.2.
    Settings::Set("ads.loadSeconds", "5");
    ads().Init(kAppKey);
    ads().LoadInterstitial();
    ads().LoadInterstitial();  // a second request while loading is the same load
    StepSeconds(4.8);
    EXPECT_EQ(recorder.Find("interstitial ready"), nullptr);
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());
    StepSeconds(0.4);
    // Init starts the rewarded load before the interstitial is requested, so with equal load times
    // it finishes first. The doubled request yields a single ready event.
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"rewarded available", "interstitial ready"}));

    ads().LoadInterstitial();  // already loaded: reported again at once, no new delay
    Step();
    EXPECT_EQ(recorder.Names().back(), "interstitial ready");
}

TEST_F(AdNetworkTest, RewardedVideoGrantsItsRewardAndReloads) {
    ads().Init(kAppKey);
    // No load call is needed: Init alone starts loading the rewarded video.
    StepSeconds(1.2);
    ASSERT_TRUE(ads().IsRewardedVideoAvailable());

    ads().ShowRewardedVideo();
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());
    // The first step plays the ad until the presenter closes it after two seconds, the second
    // leaves time for the one-second reload.
    StepSeconds(2.2);
    StepSeconds(1.2);
    // The order matters to listeners: the video becomes unavailable before it opens, and the
    // reward arrives before the close.
    EXPECT_EQ(recorder.Names(),
              (std::vector<std::string>{"rewarded available", "rewarded unavailable", "rewarded opened", "rewarded",
                                        "rewarded closed", "rewarded available"}));
    EXPECT_EQ(recorder.Find("rewarded")->detail, "Virtual Item x1");
    EXPECT_TRUE(ads().IsRewardedVideoAvailable());
}

// A presenter whose player closes the ad when the test says, watched to the end or not.
class ManualPresenter : public engine::IAdPresenter {
public:
    void ShowBanner(engine::AdBannerSize, engine::AdBannerPosition) override { ++bannersShown; }
    void HideBanner() override { ++bannersHidden; }
    // Only stores the callback, so the ad counts as open until the test calls Close.
    void ShowFullScreen(engine::AdFormat, engine::AdClosedCallback onClosed) override { close = std::move(onClosed); }
    // Needs an open full-screen ad. The member is emptied before the callback runs, so a callback
    // that shows another ad can store a new one without having it wiped afterwards.
    void Close(bool completed) {
        auto c = std::move(close);
        close = nullptr;
        c(completed);
    }
    engine::AdClosedCallback close;
    int bannersShown = 0, bannersHidden = 0;
};

TEST_F(AdNetworkTest, RewardedVideoClosedEarlyEarnsNothing) {
    auto manual = std::make_shared<ManualPresenter>();
    Sdk::SetAdPresenter(manual);
    ads().Init(kAppKey);
    StepSeconds(1.2);
    ads().ShowRewardedVideo();
    // Well past the two seconds after which the headless presenter would have closed the ad.
    StepSeconds(10);
    EXPECT_EQ(recorder.Find("rewarded closed"), nullptr) << "stays open until the player closes it";
    ASSERT_TRUE(manual->close);
    ads().ShowInterstitial();  // refused while a full-screen ad is up
    // false means the video was not watched to the end, which is what withholds the reward.
    manual->Close(false);
    Step();
    EXPECT_EQ(recorder.Find("rewarded"), nullptr);
    ASSERT_NE(recorder.Find("rewarded closed"), nullptr);
    ASSERT_NE(recorder.Find("interstitial show failed"), nullptr);
    EXPECT_EQ(recorder.Find("interstitial show failed")->detail, std::to_string(AdError::kAlreadyShowing));
}

TEST_F(AdNetworkTest, FailedShowsAndEarlyCallsReportFailures) {
    struct Case {
        const char* what;
        bool init;
        bool showFails;
        std::vector<std::string> expected;
        // The one error code that every event of the case must carry.
        int code;
    };
    const Case cases[] = {
        {"before Init",
         false,
         false,
         {"banner load failed", "interstitial load failed", "interstitial show failed", "rewarded show failed"},
         AdError::kNotInitialized},
        {"nothing loaded", true, false, {"interstitial show failed", "rewarded show failed"}, AdError::kNotReady},
    };
    for (const auto& c : cases) {
        // Each case starts from a network that has not been initialised, so Init in one round
        // cannot affect another.
        RestartEngine();
        // Empties the entries but keeps the object's address, which the handlers capture.
        recorder = {};
        recorder.Attach(ads());
        // The fixture clears settings in SetUp and TearDown but not in RestartEngine, so each
        // round writes the value it needs.
        Settings::Set("ads.showFails", c.showFails ? "1" : "0");
        if (c.init) ads().Init(kAppKey);
        // Loads are requested only where they must fail. After Init they would start real loads
        // and change the list of events.
        if (!c.init) {
            ads().LoadBanner(engine::AdBannerSize::BANNER, engine::AdBannerPosition::TOP);
            ads().LoadInterstitial();
        }
        ads().ShowInterstitial();
        ads().ShowRewardedVideo();
        // One frame is 0.1 seconds, too short for the rewarded load begun by Init, so in the
        // second case both shows find nothing ready.
        Step();
        EXPECT_EQ(recorder.Names(false), c.expected) << c.what;
        for (const auto& e : recorder.entries) EXPECT_EQ(e.detail, std::to_string(c.code)) << c.what << ": " << e.name;
    }

    // A show that fails uses the loaded ad up and opens nothing.
    RestartEngine();
    recorder = {};
    recorder.Attach(ads());
    Settings::Set("ads.showFails", "1");
    ads().Init(kAppKey);
    ads().LoadInterstitial();
    // The load itself succeeds, since the setting affects only the show.
    StepSeconds(1.2);
    ads().ShowInterstitial();
    Step();
    EXPECT_EQ(recorder.Names(false), (std::vector<std::string>{"interstitial ready", "interstitial show failed"}));
    EXPECT_EQ(recorder.entries.back().detail, std::to_string(AdError::kShowFailed));
    EXPECT_FALSE(ads().IsInterstitialReady());
}

TEST_F(AdNetworkTest, LoadedBannerIsDisplayedAtOnceAndObeysHideAndDestroy) {
    auto manual = std::make_shared<ManualPresenter>();
    Sdk::SetAdPresenter(manual);
    // bannerVisible and bannerLoaded are asked of LocalAdNetwork, so the reference is cast once
    // here. This relies on the default network being installed.
    auto& local = static_cast<engine::LocalAdNetwork&>(ads());
    ads().Init(kAppKey);

    ads().LoadBanner(engine::AdBannerSize::SMART, engine::AdBannerPosition::BOTTOM);
    ads().DestroyBanner();  // withdrawn while loading: no event
    StepSeconds(1.5);
    EXPECT_EQ(recorder.Find("banner loaded"), nullptr);

    ads().LoadBanner(engine::AdBannerSize::SMART, engine::AdBannerPosition::BOTTOM);
    StepSeconds(1.2);
    ASSERT_NE(recorder.Find("banner loaded"), nullptr);
    EXPECT_TRUE(local.bannerVisible());
    // The finished load put the banner up without a call to DisplayBanner.
    EXPECT_EQ(manual->bannersShown, 1);
    ads().HideBanner();
    EXPECT_FALSE(local.bannerVisible());
    ads().DisplayBanner();
    EXPECT_TRUE(local.bannerVisible());
    ads().DestroyBanner();
    EXPECT_FALSE(local.bannerLoaded());
    // One hide comes from HideBanner and one from destroying the visible banner. The destroy
    // during loading adds none, as nothing was on screen yet.
    EXPECT_EQ(manual->bannersHidden, 2);
    ads().DisplayBanner();  // nothing to display any more
    EXPECT_FALSE(local.bannerVisible());
}

TEST_F(AdNetworkTest, AppKeyNeverReachesTheLogAndPauseIsRecorded) {
    // Twelve letters and ten digits make the 22 characters that the log may mention in place of
    // the key.
    const std::string key = "SECRETAPPKEY0123456789";
    ads().SetConsent(false);
    ads().ValidateIntegration();
    ads().Init(key);
    // The second Init must change nothing and is only logged as already started.
    ads().Init(key);
    // Checked before and after Init, because only the second call has a key that it could print.
    ads().ValidateIntegration();
    ads().OnApplicationPause(true);
    auto& local = static_cast<engine::LocalAdNetwork&>(ads());
    EXPECT_TRUE(local.paused());
    EXPECT_EQ(local.consent(), false);
    std::string all = AllLogText();
    EXPECT_EQ(all.find(key), std::string::npos);
    EXPECT_NE(all.find("app key of 22 characters"), std::string::npos);
    EXPECT_NE(all.find("integration check"), std::string::npos);
    EXPECT_TRUE(log().Contains("already started"));
}

// Tests and the app can put any implementation behind the registry.
class FakeAdNetwork : public engine::LocalAdNetwork {
public:
    void Init(const std::string& appKey) override { inits.push_back(appKey); }
    std::vector<std::string> inits;
};

TEST_F(AdNetworkTest, RegistryHandsOutTheInstalledImplementation) {
    auto fake = std::make_shared<FakeAdNetwork>();
    Sdk::SetAdNetwork(fake);
    Sdk::adNetwork().Init("k");
    EXPECT_EQ(fake->inits, std::vector<std::string>{"k"});
    EXPECT_EQ(&Sdk::adNetwork(), fake.get());

    Sdk::SetAdNetwork(nullptr);
    // The test still holds the fake, so its address cannot be reused and the comparison is sound.
    EXPECT_NE(&Sdk::adNetwork(), fake.get());
    EXPECT_FALSE(Sdk::adNetwork().isInitialized()) << "a fresh default";
}

TEST_F(AdNetworkTest, ReplacedNetworkIsLeftAloneByTheAdItWasShowing) {
    ads().Init(kAppKey);
    ads().LoadInterstitial();
    StepSeconds(1.2);
    ads().ShowInterstitial();
    Step();
    ASSERT_TRUE(presenter().fullScreenOpen());
    // Whatever is noted from here on could only come from the network that is about to be
    // replaced.
    recorder.entries.clear();

    Sdk::SetAdNetwork(nullptr);  // the old network, with the recorder attached, goes away
    StepSeconds(3);              // the presenter still closes its ad; the old network must not hear of it
    EXPECT_FALSE(presenter().fullScreenOpen());
    EXPECT_TRUE(recorder.entries.empty());
    EXPECT_FALSE(Sdk::adNetwork().IsInterstitialReady());
}

}  // namespace
