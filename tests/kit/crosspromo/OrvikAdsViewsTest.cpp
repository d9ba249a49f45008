// The views as the player meets them: close-button delays, the icon's own rotation, the single store-page
// binding, the kinds they report, and the interstitial video's loader, countdown, still picture and replay
// (on a real clip from the demo media).
#include <gtest/gtest.h>

#include <thread>

#include "kit/crosspromo/OrvikAdsIcon.h"
#include "kit/crosspromo/OrvikAdsInterstitial.h"
#include "kit/crosspromo/OrvikAdsInterstitialVideo.h"
#include "kit/crosspromo/OrvikAdsNativeVideo.h"
#include "kit/mediation/TD_GameAnalytics.h"
#include "platform/app/RecordingUrlOpener.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "tests/kit/crosspromo/CrossPromoTestEnvironment.h"

namespace crosspromotest {
namespace {

using namespace OrvikInteractive::OrvikAds;

class OrvikAdsViews : public CrossPromoTest {
protected:
    // Games 41 and 42 with an icon, a picture and, when `clip` names a demo clip, that clip as their
    // interstitial video; all fresh in the cache. Analytics reports are logged.
    OrvikAds* Ads(const char* clip = nullptr) {
        // Unlike a fully prepared component, this one has requested nothing yet; each test
        // requests just the kind it is about to show.
        OrvikAds* ads = MakeOrvikAds();
        harness.Build([&] {
            // The analytics component is what turns displays and clicks into "GameAnalytics:" log
            // lines, which the tests count.
            facade->_GameAnalytics = facade->gameObject()->AddComponent<OrvikInteractive::Tandrel::TD_GameAnalytics>();
        });
        ads->CacheAdTemplates();
        std::vector<CrossPromoURL> records;
        for (int id : {41, 42}) {
            const std::string base = std::to_string(id) + "/";
            records.push_back(Record(id, AdTypes::ICON, base + "icon.png"));
            records.push_back(Record(id, AdTypes::INTERSTITIAL, base + "picture.png"));
            records.push_back(Record(id, AdTypes::INTERSTITIALVIDEO, base + "clip.mp4"));
            WriteCacheFile(base + "icon.png");
            WriteCacheFile(base + "picture.png");
            // A test that does not watch playback needs the clip only to exist and be fresh, so a
            // placeholder is enough. The one that does needs a file that can be decoded.
            if (clip)
                CopyDemoFile(clip, base + "clip.mp4");
            else
                WriteCacheFile(base + "clip.mp4");
        }
        Catalogue(*ads, {41, 42}, records);
        return ads;
    }

    // Steps frames while the video player's worker prepares the clip in real time.
    bool StepUntilPrepared(const std::function<bool()>& done) {
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            harness.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
};

TEST_F(OrvikAdsViews, InterstitialCloseButtonFillsForThreeSecondsThenWorks) {
    OrvikAds* ads = Ads();
    ads->RequestInterstitialAd();
    ASSERT_TRUE(ads->ShowInterstitialAd());
    OrvikAdsInterstitial* view = engine::FindObjectOfType<OrvikAdsInterstitial>();
    ASSERT_NE(view, nullptr);
    harness.SetFrameSeconds(0.1f);
    harness.StepSeconds(1.5);
    // The ring shows the elapsed share of three seconds: a timer of 1.5 gives a fill of 0.5. The
    // timer check below tolerates about one 0.1 s frame either way.
    EXPECT_NEAR(view->Components.CloseFill->fillAmount(), view->Timer / 3.0f, 1e-5);
    EXPECT_NEAR(view->Timer, 1.5f, 0.11f);
    EXPECT_FALSE(view->Components.CloseBtn->interactable);
    harness.StepUntil([&] { return view->Components.CloseBtn->interactable; }, 2.0);
    EXPECT_TRUE(view->Components.CloseBtn->interactable);
    // The timer stops at exactly 3, so the fill ends at 1 and does not run past it.
    EXPECT_FLOAT_EQ(view->Timer, 3.0f);
    EXPECT_FLOAT_EQ(view->Components.CloseFill->fillAmount(), 1.0f);

    ads->RequestInterstitialAd();
    // Set to true first, so that a false after the click can come only from closing.
    facade->canShowAd = true;
    view->Components.CloseBtn->onClick.Invoke();
    EXPECT_FALSE(facade->canShowAd) << "closing restarts the full-screen interval";
    harness.Step();
    EXPECT_EQ(engine::FindObjectOfType<OrvikAdsInterstitial>(), nullptr);
}

TEST_F(OrvikAdsViews, IconRotatesAfterItsTimeOfGameTimeAndNotWhilePaused) {
    OrvikAds* ads = Ads();
    ads->RequestIconAd();
    ads->ShowIconAd();
    OrvikAdsIcon* view = ads->iconAdView.get();
    ASSERT_NE(view, nullptr);
    // A copy of the name, because the rotation rebuilds this same view and overwrites it.
    const std::string first = view->appName;
    harness.SetFrameSeconds(0.1f);
    // The two waits bracket the 12 seconds: 11.8 is two frames short of it and 12.2 two frames
    // past.
    harness.StepSeconds(11.8);
    EXPECT_EQ(view->appName, first);
    harness.StepSeconds(0.4);
    EXPECT_NE(view->appName, first) << "rebuilt with the next game after 12 s";
    const std::string second = view->appName;
    engine::Time::SetTimeScale(0.0f);
    // Longer than two full rotations, so a timer that ran on unscaled time would change the icon
    // here.
    harness.StepSeconds(30.0);
    EXPECT_EQ(view->appName, second);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(OrvikAdsViews, ARebuiltViewOpensTheStorePageOncePerTap) {
    auto opener = std::make_shared<engine::RecordingUrlOpener>();
    // The opener records addresses and opens nothing, so the test can tell both how often and with
    // what the button called it.
    engine::Application::SetUrlOpener(opener);
    OrvikAds* ads = Ads();
    ads->RequestIconAd();
    // The three shows reuse one view and set up its button each time. The old listener has to be
    // replaced; if it were kept, one tap would open the store page three times.
    for (int i = 0; i < 3; ++i) ads->ShowIconAd();
    OrvikAdsIcon* view = ads->iconAdView.get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Components.DownloadBtn->onClick.GetListenerCount(), 1);
    view->Components.DownloadBtn->onClick.Invoke();
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{view->appURL}));
    EXPECT_EQ(log().Count("GameAnalytics: OrvikAds [ICON] : Clicked"), 1);
    // Each show counts as a display even on a reused view, so three displays stand against a
    // single click.
    EXPECT_EQ(log().Count("GameAnalytics: OrvikAds [ICON] : Displayed"), 3);
}

TEST_F(OrvikAdsViews, NativeVideoReportsItselfAsNative) {
    OrvikAds* ads = Ads();
    ads->RequestNativeVideoAd();
    ASSERT_TRUE(ads->ShowNativeVideoAd());
    OrvikAdsNativeVideo* view = ads->nativeVideoAdView.get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(log().Count("GameAnalytics: OrvikAds [NATIVE] : Displayed -> Application Name : " + view->appName), 1);
    view->OpenURL();
    EXPECT_EQ(log().Count("GameAnalytics: OrvikAds [NATIVE] : Clicked"), 1);
    // The kind's own name must not appear at all; its displays and clicks are both counted under
    // NATIVE.
    EXPECT_FALSE(log().Contains("[NATIVEVIDEO]"));
}

TEST_F(OrvikAdsViews, InterstitialVideoLoadsPlaysCountsDownAndEndsOnTheStillPicture) {
    if (DemoMedia().empty()) GTEST_SKIP() << "no demo media in this build";
    OrvikAds* ads = Ads("21/interstitial_video_1.mp4");
    ads->RequestInterstitialVideoAd();
    ASSERT_TRUE(ads->ShowInterstitialVideoAd());
    OrvikAdsInterstitialVideo* view = engine::FindObjectOfType<OrvikAdsInterstitialVideo>();
    ASSERT_NE(view, nullptr);
    // The object is examined as well as the button, since here the close button is hidden
    // completely and not merely disabled.
    engine::GameObject* close = view->Components.CloseBtn->gameObject();
    EXPECT_TRUE(view->LoaderPanel->activeSelf());
    EXPECT_FALSE(close->activeSelf()) << "no close button while loading";
    // The value -1 marks a close delay that has not begun. It starts from 0 with playback, so
    // loading time does not count towards the five seconds.
    EXPECT_EQ(view->CloseTimer, -1.0f);

    ASSERT_TRUE(StepUntilPrepared([&] { return !view->LoaderPanel->activeSelf(); }));
    const double length = view->videoMaxTimer;
    // The clip has to outlast the close delay, or it would end before the checks around the
    // five-second mark.
    ASSERT_GT(length, 5.0);
    EXPECT_TRUE(view->player->isPlaying());
    harness.SetFrameSeconds(0.1f);
    // Again a bracket: 4.8 s is just before the button appears, and 0.4 s more makes 5.2, just
    // after.
    harness.StepSeconds(4.8);
    EXPECT_FALSE(close->activeSelf());
    EXPECT_LT(view->Components.CloseFill->fillAmount(), 0.5f) << "the ring empties as the clip plays";
    // The label is rounded to the nearest second, not cut off: with 3.6 s left it reads 4, with
    // 3.4 it reads 3.
    EXPECT_EQ(view->VideoTimer->text, std::to_string(std::lround(view->videoTimer)));
    harness.StepSeconds(0.4);
    EXPECT_TRUE(close->activeSelf()) << "visible five seconds after playback started";
    EXPECT_TRUE(view->Components.CloseBtn->interactable);

    // The limit is the whole length plus two seconds, although 5.2 s have already been played, so
    // a slow end of the clip does not fail the test.
    ASSERT_TRUE(harness.StepUntil([&] { return view->ReplayButton->activeSelf(); }, length + 2.0));
    // When the clip ends, both the picture and its background switch from the video to the still
    // picture the component holds.
    EXPECT_EQ(view->Components.AdImage->texture, ads->interstitialAdImage);
    EXPECT_EQ(view->Components.AdBG->texture, ads->interstitialAdImage);
    EXPECT_FALSE(view->VideoTimer->gameObject()->activeSelf());

    // Replay undoes each change made at the end: the countdown and close delay restart, the replay
    // button goes, and the image shows the video texture again.
    view->ReplayVideo();
    EXPECT_DOUBLE_EQ(view->videoTimer, length) << "the countdown starts again from the clip's length";
    EXPECT_EQ(view->CloseTimer, 0.0f);
    EXPECT_FALSE(view->ReplayButton->activeSelf());
    EXPECT_EQ(view->Components.AdImage->texture, view->InterstitialVideoTex);
    EXPECT_TRUE(view->VideoTimer->gameObject()->activeSelf());
}

}  // namespace
}  // namespace crosspromotest
