// Showing and removing: refusals, the full-screen interval, view reuse, the pending video show, missing
// cached files and what removal takes away. Every file is fresh in the cache, so each show's follow-up
// request is ready again at once.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "kit/crosspromo/OrvikAdsBanner.h"
#include "kit/crosspromo/OrvikAdsIcon.h"
#include "kit/crosspromo/OrvikAdsInterstitial.h"
#include "kit/crosspromo/OrvikAdsInterstitialVideo.h"
#include "kit/crosspromo/OrvikAdsNative.h"
#include "kit/crosspromo/OrvikAdsNativeVideo.h"
#include "kit/crosspromo/OrvikAdsVideo.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Texture2D.h"
#include "tests/kit/crosspromo/CrossPromoTestEnvironment.h"

namespace crosspromotest {
namespace {

using namespace OrvikInteractive::OrvikAds;
using OrvikInteractive::Tandrel::TDSettings;

// Works without a server: ReadyAds puts the catalogue and the cached files in place by hand, so
// requests finish inside the call and a test can show, remove and check without waiting.
class OrvikAdsShow : public CrossPromoTest {
protected:
    // Two games with every kind of file, all fresh, and every kind requested once.
    // With `started`, Initialize() runs first, as in the game (it also hooks the scene changes); its
    // project-list request finds no server and ends.
    OrvikAds* ReadyAds(bool started = false) {
        OrvikAds* ads = MakeOrvikAds();
        if (started) ads->Initialize();
        ads->CacheAdTemplates();
        std::vector<CrossPromoURL> records;
        // Two games with four files each give eight records and eight cached files. Four file
        // types are enough for the seven kinds, since banner, native and native video ads have no
        // records of their own. The second game makes each step of the rotation visible.
        for (int id : {31, 32}) {
            const std::string base = std::to_string(id) + "/";
            for (auto [type, file] :
                 std::initializer_list<std::pair<AdTypes, const char*>>{{AdTypes::ICON, "icon.png"},
                                                                        {AdTypes::INTERSTITIAL, "picture.png"},
                                                                        {AdTypes::VIDEO, "video.mp4"},
                                                                        {AdTypes::INTERSTITIALVIDEO, "clip.mp4"}}) {
                // The name carries the id ("Game 31"), so a test can read from a view's text which
                // game it shows.
                records.push_back(Record(id, type, base + file, "Game " + std::to_string(id)));
                WriteCacheFile(base + file);
            }
        }
        Catalogue(*ads, {31, 32}, records, {{31, "Promo 31"}, {32, "Promo 32"}});
        // Calls the seven request methods in turn through member pointers. The files are fresh, so
        // each request has set its ready flag by the time it returns.
        for (auto request : {&OrvikAds::RequestIconAd, &OrvikAds::RequestBanneAd, &OrvikAds::RequestInterstitialAd,
                             &OrvikAds::RequestInterstitialVideoAd, &OrvikAds::RequestVideoAd,
                             &OrvikAds::RequestNativeAd, &OrvikAds::RequestNativeVideoAd})
            (ads->*request)();
        return ads;
    }
    template <class View>
    size_t Live() {
        // A destroyed view is gone only after a frame, so tests call harness.Step() between a
        // removal and a count.
        return engine::FindObjectsOfType<View>().size();
    }
};

TEST_F(OrvikAdsShow, RefusesKindsThatAreSwitchedOffOrNotReady) {
    struct Case {
        // A pointer to the member lets each row name its switch, which the loop then turns off and
        // on again on the shared settings.
        bool TDSettings::*flag;
        std::function<void(OrvikAds&)> show;
        const char* message;
    };
    // The order of the rows matters: the second loop below uses the first seven by index and
    // leaves out the two video rows at the end. Those two also differ in their message, as the
    // positioned show says "not enabled" where the plain one says "not ready".
    const Case cases[] = {
        {&TDSettings::enableIconAd, [](OrvikAds& a) { a.ShowIconAd(); }, OrvikAds::kIconNotReady},
        {&TDSettings::enableBannerAd, [](OrvikAds& a) { a.ShowBannerAd(); }, OrvikAds::kBannerNotReady},
        {&TDSettings::enableInterstitialAd, [](OrvikAds& a) { a.ShowInterstitialAd(); },
         OrvikAds::kInterstitialNotReady},
        {&TDSettings::enableIntersitialVideoAd, [](OrvikAds& a) { a.ShowInterstitialVideoAd(); },
         OrvikAds::kInterstitialVideoNotReady},
        {&TDSettings::enableNativeAd, [](OrvikAds& a) { a.ShowNativeAd(); }, OrvikAds::kNativeNotReady},
        {&TDSettings::enableNativeAd, [](OrvikAds& a) { a.ShowNativeAdWithPosition(1, 2); }, OrvikAds::kNativeNotReady},
        {&TDSettings::enableNativeVideoAd, [](OrvikAds& a) { a.ShowNativeVideoAd(); }, OrvikAds::kNativeVideoNotReady},
        {&TDSettings::enableVideoAd, [](OrvikAds& a) { a.ShowVideoAd(); }, OrvikAds::kVideoNotReady},
        {&TDSettings::enableVideoAd, [](OrvikAds& a) { a.ShowVideoWithPosition(1, 2); }, OrvikAds::kVideoNotEnabled},
    };
    OrvikAds* ready = ReadyAds();
    for (const Case& c : cases) {
        TDSettings::Instance().*c.flag = false;
        log().Clear();
        c.show(*ready);
        EXPECT_EQ(log().Count(std::string("Brannock: ") + c.message), 1) << c.message;
        // Switched on again before the next row, so that each refusal is caused by its own switch.
        // The two native rows share one.
        TDSettings::Instance().*c.flag = true;
    }
    EXPECT_EQ(Live<OrvikAdsIcon>() + Live<OrvikAdsVideo>() + Live<OrvikAdsNative>(), 0u);

    // Switched on but not ready (the video kind instead waits for its next batch, tested below).
    for (size_t i = 0; i < 7; ++i) {
        // The flags are taken down again in every round, so no row depends on what the one before
        // it left behind. The message is the same as for a kind that is switched off.
        ready->isIconAdReady = ready->isBannerAdReady = ready->isInterstitialAdReady = false;
        ready->isInterstitialVideoAdReady = ready->isNativeAdReady = ready->isNativeVideoAdReady = false;
        log().Clear();
        cases[i].show(*ready);
        EXPECT_EQ(log().Count(std::string("Brannock: ") + cases[i].message), 1) << cases[i].message;
    }
}

TEST_F(OrvikAdsShow, InterstitialsWaitForTheFullScreenInterval) {
    OrvikAds* ads = ReadyAds();
    // The facade decides whether the interval has passed. Both full-screen kinds ask it, which is
    // why the same message is counted twice below.
    facade->canShowAd = false;
    EXPECT_FALSE(ads->ShowInterstitialAd());
    EXPECT_FALSE(ads->ShowInterstitialVideoAd());
    EXPECT_EQ(log().Count("Brannock: Cannot show interstitial before 30 seconds !"), 2);
    EXPECT_EQ(Live<OrvikAdsInterstitial>() + Live<OrvikAdsInterstitialVideo>(), 0u);
    EXPECT_TRUE(ads->isInterstitialAdReady) << "refused before anything was consumed";
    facade->canShowAd = true;
    EXPECT_TRUE(ads->ShowInterstitialAd());
}

TEST_F(OrvikAdsShow, IconViewIsReusedAndShowsTheNextGame) {
    OrvikAds* ads = ReadyAds();
    // Read before the show, because showing requests the next icon and so moves the rotation on to
    // the other game.
    const int first = ads->CurrentAd(AdTypes::ICON)->project;
    ads->ShowIconAd();
    OrvikAdsIcon* view = ads->iconAdView.get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Components.Name->text, "Game " + std::to_string(first));
    EXPECT_EQ(view->Components.Icon->texture, ads->icon);
    ASSERT_TRUE(ads->isIconAdReady) << "the next icon was requested and is fresh";
    ads->ShowIconAd();
    harness.Step();
    // The same object is filled again instead of a second one being created. With two games, the
    // name must now be the other one: 32 after 31, or 31 after 32.
    EXPECT_EQ(ads->iconAdView.get(), view);
    EXPECT_EQ(Live<OrvikAdsIcon>(), 1u);
    EXPECT_EQ(view->Components.Name->text, "Game " + std::to_string(first == 31 ? 32 : 31));
}

TEST_F(OrvikAdsShow, EachInterstitialIsANewViewAndRemovalTakesThemAll) {
    OrvikAds* ads = ReadyAds();
    EXPECT_TRUE(ads->ShowInterstitialAd());
    // The second show needs no request in between, as the first one has already asked for the next
    // picture and found it fresh.
    EXPECT_TRUE(ads->ShowInterstitialAd());
    harness.Step();
    EXPECT_EQ(Live<OrvikAdsInterstitial>(), 2u);
    ads->DestroyAd(AdTypes::INTERSTITIAL);
    harness.Step();
    EXPECT_EQ(Live<OrvikAdsInterstitial>(), 0u);
    // The owner lets go of its picture together with the views, while the ready flag for the next
    // show stays up.
    EXPECT_EQ(ads->interstitialAdImage, nullptr);
    EXPECT_TRUE(ads->isInterstitialAdReady) << "removal leaves the rotation alone";
}

TEST_F(OrvikAdsShow, InterstitialVideoReplacesTheSharedPicturesOfAnInterstitialOnScreen) {
    OrvikAds* ads = ReadyAds();
    ASSERT_TRUE(ads->ShowInterstitialAd());
    OrvikAdsInterstitial* interstitial = engine::FindObjectOfType<OrvikAdsInterstitial>();
    ASSERT_NE(interstitial, nullptr);
    // Holding the texture here keeps it alive, so a new texture cannot take the same address and
    // make the comparison below misleading.
    const std::shared_ptr<engine::Texture> shown = interstitial->Components.AdImage->texture;
    ASSERT_EQ(shown, ads->interstitialAdImage);
    // Both full-screen kinds load their pictures into the same members of the owner, so this show
    // replaces what the interstitial on screen was given. That view has to hold the old texture
    // itself to go on drawing it.
    ASSERT_TRUE(ads->ShowInterstitialVideoAd());
    EXPECT_NE(ads->interstitialAdImage, shown) << "the owner's textures were replaced";
    EXPECT_EQ(ads->interstitialAdImage->width(), 2) << "decoded to the image's own size";
    EXPECT_EQ(interstitial->Components.AdImage->texture, shown) << "the view on screen keeps a picture it can draw";
}

// A cached picture that declares more pixels than an ad picture needs (here 4096 × 4096, 64 MB decoded from
// 160 KB) is never decoded: the show goes on with the empty texture of the allocation size.
TEST_F(OrvikAdsShow, APictureAboveThePixelCapIsNotDecoded) {
    OrvikAds* ads = ReadyAds();
    constexpr int kSide = 4096;
    // 4096 × 4096 is 16,777,216 pixels. If the cap were ever raised above that, the picture would
    // be decoded and the test would lose its point, so the build stops instead.
    static_assert(int64_t{kSide} * kSide > OrvikAds::kMaxPicturePixels);
    const std::vector<unsigned char> black(size_t{kSide} * kSide, 0);
    std::vector<unsigned char> png;
    // Encodes in memory: stb hands over the PNG bytes through the callback, which appends them to
    // the vector. The picture has one byte per pixel, so a row is kSide bytes long.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &png, kSide, kSide, 1, black.data(), kSide);
    // Both games get the big picture, so it does not matter which one is current. The ads were
    // made ready before this, which shows that the picture is read when it is shown and not when
    // it is requested.
    for (const char* link : {"31/picture.png", "32/picture.png"}) WriteCacheFile(link, png);
    log().Clear();
    ASSERT_TRUE(ads->ShowInterstitialAd());
    ASSERT_NE(ads->interstitialAdImage, nullptr);
    EXPECT_EQ(ads->interstitialAdImage->width(), OrvikAds::kInterstitialImageWidth);
    EXPECT_EQ(ads->interstitialAdImage->height(), OrvikAds::kInterstitialImageHeight);
    EXPECT_TRUE(log().Contains("Texture2D: refusing an image of 4096 x 4096 pixels"));
}

TEST_F(OrvikAdsShow, ADeletedCachedPictureFailsTheShowSilentlyAndKeepsTheAdReady) {
    OrvikAds* ads = ReadyAds();
    // Kept so that the check below can tell whether the rotation moved.
    const AdData* entry = ads->CurrentAd(AdTypes::NATIVE);
    fs::remove(ads->InterstitialImagePath(*entry));
    log().Clear();
    // The show fails before it uses anything up: the flag stays, no view is built and the next
    // game is not requested. Unlike the other refusals, it logs nothing.
    EXPECT_FALSE(ads->ShowNativeAd());
    EXPECT_FALSE(log().Contains("Brannock: "));
    EXPECT_TRUE(ads->isNativeAdReady);
    EXPECT_EQ(ads->CurrentAd(AdTypes::NATIVE), entry) << "no request: the same game is tried again";
    EXPECT_EQ(Live<OrvikAdsNative>(), 0u);
}

TEST_F(OrvikAdsShow, PendingVideoShowRunsWhenTheNextVideoIsReady) {
    OrvikAds* ads = ReadyAds();
    // A video that is not ready is not just refused: the call leaves a listener on OnVideoAdReady
    // that shows the ad later. Three calls give three log lines but one listener.
    ads->isVideoAdReady = false;
    for (int i = 0; i < 3; ++i) ads->ShowVideoAd();
    EXPECT_EQ(log().Count("Brannock: Video Ad not ready yet!"), 3);
    EXPECT_EQ(OrvikAds::OnVideoAdReady->size(), 1u) << "at most one pending show";
    ads->ShowVideoWithPosition(5, 6);
    EXPECT_EQ(OrvikAds::OnVideoAdReady->size(), 1u) << "the positioned show registers the plain one";
    // The event fires inside this call, so the view exists as soon as it returns.
    ads->RequestVideoAd();  // fresh: completes at once and raises the ready event
    OrvikAdsVideo* view = ads->videoView.get();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->withPosition) << "a video that becomes ready later is shown without a position";
    // The listener removes itself when it runs, so later videos that become ready are not shown
    // unasked.
    EXPECT_TRUE(OrvikAds::OnVideoAdReady->empty());
}

TEST_F(OrvikAdsShow, SceneChangeCancelsAPendingVideoShowUnlessItGoesToTheMainMenu) {
    // The test begins in a third scene, so that going to the main menu is a real scene change.
    harness.LoadScene("Loading", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("SchoolScene", [](engine::Scene&) {});
    // Started through Initialize, because that is where the component hooks the scene changes.
    // Without it the pending show would survive both loads.
    OrvikAds* ads = ReadyAds(true);
    ads->isVideoAdReady = false;
    ads->ShowVideoAd();
    engine::SceneManager::LoadScene("MainMenu");
    // The loads do not finish inside the call, so frames are run before the listeners are counted.
    harness.Step(2);
    EXPECT_EQ(OrvikAds::OnVideoAdReady->size(), 1u);
    engine::SceneManager::LoadScene("SchoolScene");
    harness.Step(2);
    EXPECT_TRUE(OrvikAds::OnVideoAdReady->empty());
    // The video becomes ready here as in the test above, but with the listener gone no view may
    // appear.
    ads->RequestVideoAd();
    EXPECT_EQ(ads->videoView.get(), nullptr);
}

TEST_F(OrvikAdsShow, RemovingVideoViewsReleasesTheirRenderTargets) {
    OrvikAds* ads = ReadyAds();
    ads->ShowVideoAd();
    ads->ShowNativeVideoAd();
    OrvikAdsVideo* video = ads->videoView.get();
    OrvikAdsNativeVideo* native = ads->nativeVideoAdView.get();
    ASSERT_TRUE(video && native);
    // Copies of the handles, so the render targets can still be checked once the views are gone.
    auto videoTarget = video->player->targetTexture;
    auto nativeTarget = native->player->targetTexture;
    // Created by hand, since IsCreated() could otherwise be false from the start and the checks
    // below would prove nothing.
    videoTarget->Create();
    nativeTarget->Create();
    ads->DestroyAd(AdTypes::VIDEO);
    ads->DestroyAd(AdTypes::NATIVEVIDEO);
    // Checked before the next frame: the target is released by DestroyAd itself and does not wait
    // until the view is really gone.
    EXPECT_FALSE(videoTarget->IsCreated());
    EXPECT_FALSE(nativeTarget->IsCreated());
    harness.Step();
    EXPECT_EQ(Live<OrvikAdsVideo>() + Live<OrvikAdsNativeVideo>(), 0u);
    EXPECT_EQ(ads->nativeIcon, nullptr);
}

TEST_F(OrvikAdsShow, PositionedAdsArePlacedWhereAsked) {
    OrvikAds* ads = ReadyAds();
    ASSERT_TRUE(ads->ShowNativeAdWithPosition(300, 200));
    OrvikAdsNative* native = ads->nativeAdView.get();
    ASSERT_NE(native, nullptr);
    const engine::Vector3 at = native->NativeObject->position();
    EXPECT_FLOAT_EQ(at.x, 300);
    EXPECT_FLOAT_EQ(at.y, 200);
    // This video is ready, so it is shown at once and keeps its position, unlike one that has to
    // wait for the ready event.
    ads->ShowVideoWithPosition(640, 100);
    OrvikAdsVideo* video = ads->videoView.get();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->withPosition);
    EXPECT_FLOAT_EQ(video->VideoObject->position().x, 640);
}

}  // namespace
}  // namespace crosspromotest

namespace crosspromotest {
namespace {

TEST_F(OrvikAdsShow, RegistrationOffersTheComponentAndAllFourteenTemplates) {
    OrvikAds::Register();
    // Two orientations with seven kinds each make the fourteen templates.
    for (const char* orientation : {"Landscape", "Portrait"})
        for (const char* name :
             {"IconAd", "BannerAd", "InterstitialAd", "InterstitialVideoAd", "NativeAd", "NativeVideoAd", "VideoAd"})
            EXPECT_TRUE(engine::Resources::HasTemplate(OrvikAdsTemplates::PathOf(orientation, name))) << name;
    engine::GameObject* host = nullptr;
    harness.Build([&] { host = engine::GameObject::Create("Host"); });
    // The first call adds the component to the host, and the second finds it there and returns the
    // same one.
    OrvikInteractive::Tandrel::ICrossPromotion* first = OrvikAds::AddTo(*host);
    EXPECT_EQ(OrvikAds::AddTo(*host), first) << "one component per host";
    EXPECT_FALSE(first->IsInitialized());
    // The registration is held for the whole process, so it is cleared to keep this test from
    // affecting others.
    OrvikInteractive::Tandrel::Tandrel::RegisterCrossPromotion(nullptr);
}

}  // namespace
}  // namespace crosspromotest
