// Showing and removing: a ready ad is read from the cache into textures, handed to its view, and the next
// ad of the kind is requested at once.
#include <fstream>
#include <iterator>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsBanner.h"
#include "kit/crosspromo/OrvikAdsIcon.h"
#include "kit/crosspromo/OrvikAdsInterstitial.h"
#include "kit/crosspromo/OrvikAdsInterstitialVideo.h"
#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikAdsNative.h"
#include "kit/crosspromo/OrvikAdsNativeVideo.h"
#include "kit/crosspromo/OrvikAdsVideo.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Texture2D.h"

namespace OrvikInteractive::OrvikAds {

using Shared::SharedUtils;

namespace {

// A texture of the allocation size filled from the cached file. A file that does not decode leaves the
// texture empty (transparent) rather than failing the show: the file passed the freshness rules and the
// same game would otherwise be retried at every show.
std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& path, int width, int height) {
    // The allocation size comes from the caller, so each ad kind keeps its own fixed texture size
    // here, and the cached file supplies only the bytes.
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first argument make this a vector filled from the stream;
    // without them it would declare a function. A file that cannot be opened gives an empty
    // vector, which goes through the same LoadImage call as any other file.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    texture->LoadImage(bytes, OrvikAds::kMaxPicturePixels);
    return texture;
}

// Returns true when the show must stop. One message serves both causes, so the warning in the log
// does not tell a disabled kind from one whose files are still being prepared.
bool Refused(bool enabled, bool ready, const char* message) {
    if (enabled && ready) return false;
    SharedUtils::ShowWarning_TD(message);
    return true;
}

}  // namespace

// Gives the view to fill: the stored one while it is alive, or a new instance of the template when
// there is none or `alwaysNew` is set. Returns null for an empty template path, a failed
// instantiation or a template without a View component, and `stored` then keeps its old value.
template <class View>
View* OrvikAds::TakeView(engine::Ref<View>& stored, const std::string& templatePath, bool alwaysNew) {
    if (!alwaysNew) {
        // DestroyAd destroys views without clearing the stored references, so a reference that is
        // not null may still point at a destroyed view.
        if (View* view = stored.get(); view && !view->IsDestroyed()) return view;
    }
    if (templatePath.empty()) return nullptr;
    engine::GameObject* object = engine::Resources::Instantiate(templatePath);
    if (!object) return nullptr;
    View* view = object->GetComponentInChildren<View>(true);
    if (!view) {
        // The instance already exists at this point; without this it would stay in the scene with
        // no reference to it.
        engine::Destroy(object);
        return nullptr;
    }
    stored = view;
    return view;
}

// The other shows follow the same order: check, find the game, check its files, load textures,
// fill the view, request the next ad. The early returns come before the request, so the ready flag
// and the rotation stay as they were and the next call meets the same game.
void OrvikAds::ShowIconAd() {
    if (Refused(OrvikAdsMediation::IsEnabled(AdTypes::ICON), isIconAdReady, kIconNotReady)) return;
    AdData* entry = CurrentAd(AdTypes::ICON);
    if (!entry) return;
    const std::string iconPath = IconPath(*entry);
    if (!FileExists(iconPath)) return;
    // Drops this object's hold on the previous texture before the next is allocated, so it does
    // not keep both at once.
    icon.reset();
    icon = LoadTexture(iconPath, kIconTextureSize, kIconTextureSize);
    OrvikAdsIcon* view = TakeView(iconAdView, IconAdTemplate, false);
    if (!view) return;
    view->CreateAd(this, entry->name, entry->downloadLink);
    // Must come last: the request clears the ready flag and moves the rotation on, after which
    // CurrentAd would name a different game from the one just shown.
    RequestIconAd();
}

void OrvikAds::ShowBannerAd() {
    if (Refused(OrvikAdsMediation::IsEnabled(AdTypes::BANNER), isBannerAdReady, kBannerNotReady)) return;
    AdData* entry = CurrentAd(AdTypes::BANNER);
    if (!entry) return;
    bannerIcon.reset();
    const std::string iconPath = IconPath(*entry);
    if (!FileExists(iconPath)) return;
    bannerIcon = LoadTexture(iconPath, kIconTextureSize, kIconTextureSize);
    OrvikAdsBanner* view = TakeView(bannerAdView, BannerAdTemplate, false);
    if (!view) return;
    // The promo text is looked up by the current index, so this has to run before the request
    // below. With position 2 showing, the request would move to 3 and the text would belong to
    // another game.
    view->CreateAd(bannerIcon, entry->name, GetPromoText(CurrentAdIndex(AdTypes::BANNER)), entry->downloadLink);
    RequestBanneAd();
}

// Returns true only when a view was filled. The interval is checked before readiness, so a call
// made too early gives the interval message even if no ad is ready.
bool OrvikAds::ShowInterstitialAd() {
    if (!OrvikAdsMediation::CanShowAd()) {
        SharedUtils::ShowMessage_TD(kInterstitialInterval);
        return false;
    }
    if (Refused(OrvikAdsMediation::IsEnabled(AdTypes::INTERSTITIAL), isInterstitialAdReady, kInterstitialNotReady))
        return false;
    AdData* entry = CurrentAd(AdTypes::INTERSTITIAL);
    if (!entry) return false;
    // Both interstitial kinds keep their pictures in these two members, so showing one kind
    // replaces what the other stored.
    interstitialIcon.reset();
    interstitialAdImage.reset();
    const std::string iconPath = IconPath(*entry);
    const std::string imagePath = InterstitialImagePath(*entry);
    // Both files are checked before either is decoded, so the view is not built with an icon but
    // no picture.
    if (!FileExists(iconPath) || !FileExists(imagePath)) return false;
    interstitialIcon = LoadTexture(iconPath, kIconTextureSize, kIconTextureSize);
    interstitialAdImage = LoadTexture(imagePath, kInterstitialImageWidth, kInterstitialImageHeight);
    // Asks for a new instance at each show, where the icon, banner, video and native kinds reuse a
    // living view.
    OrvikAdsInterstitial* view = TakeView(interstitialAdView, InterstitialAdTemplate, true);
    if (!view) return false;
    view->CreateAd(entry->name, GetPromoText(CurrentAdIndex(AdTypes::INTERSTITIAL)), entry->downloadLink, this);
    RequestInterstitialAd();
    return true;
}

bool OrvikAds::ShowInterstitialVideoAd() {
    if (!OrvikAdsMediation::CanShowAd()) {
        SharedUtils::ShowMessage_TD(kInterstitialInterval);
        return false;
    }
    if (Refused(OrvikAdsMediation::IsEnabled(AdTypes::INTERSTITIALVIDEO), isInterstitialVideoAdReady,
                kInterstitialVideoNotReady))
        return false;
    AdData* entry = CurrentAd(AdTypes::INTERSTITIALVIDEO);
    if (!entry) return false;
    interstitialIcon.reset();
    interstitialAdImage.reset();
    const std::string iconPath = IconPath(*entry);
    const std::string imagePath = InterstitialImagePath(*entry);
    const std::string videoPath = InterstitialVideoPath(*entry);
    // These are the three files FormBatch puts in this kind's batch: the clip, the still picture
    // and the icon.
    if (!FileExists(iconPath) || !FileExists(imagePath) || !FileExists(videoPath)) return false;
    interstitialIcon = LoadTexture(iconPath, kIconTextureSize, kIconTextureSize);
    interstitialAdImage = LoadTexture(imagePath, kInterstitialStillWidth, kInterstitialStillHeight);
    OrvikAdsInterstitialVideo* view = TakeView(interstitialVideoAdView, InterstitialVideoAdTemplate, true);
    if (!view) return false;
    // The clip is handed over as a path and not loaded here; only the icon and the still become
    // textures.
    view->CreateAd(entry->name, GetPromoText(CurrentAdIndex(AdTypes::INTERSTITIALVIDEO)), entry->downloadLink,
                   videoPath, this);
    RequestInterstitialVideoAd();
    return true;
}

// Takes no arguments because it also serves as the OnVideoAdReady listener that ShowVideo
// registers.
void OrvikAds::ShowVideoAd() {
    ShowVideo(false, 0.0f, 0.0f);
}

void OrvikAds::ShowVideoWithPosition(float PosX, float PosY) {
    ShowVideo(true, PosX, PosY);
}

// Shows the video now and returns true, or leaves one pending show and returns false.
// AdRequestCompleted sets the ready flag before it raises OnVideoAdReady, so the pending call
// finds the flag already set. A disabled kind or a template that gives no view also returns false,
// but leaves nothing pending.
bool OrvikAds::ShowVideo(bool withPosition, float posX, float posY) {
    // At most one pending show: whatever happens below, the earlier one is gone.
    OnVideoAdReady->Remove(this, &OrvikAds::ShowVideoAd);
    if (!OrvikAdsMediation::IsEnabled(AdTypes::VIDEO)) {
        SharedUtils::ShowWarning_TD(withPosition ? kVideoNotEnabled : kVideoNotReady);
        return false;
    }
    AdData* entry = CurrentAd(AdTypes::VIDEO);
    const std::string videoPath = entry ? VideoPath(*entry) : std::string();
    if (isVideoAdReady && FileExists(videoPath)) {
        OrvikAdsVideo* view = TakeView(videoView, VideoAdTemplate, false);
        if (!view) return false;
        if (withPosition) {
            view->CreateAdWithPosition(posX, posY, videoPath, entry->name, entry->downloadLink, this);
        } else {
            // The view is reused, so it may still carry the flag from an earlier positioned show;
            // a plain show has to clear it.
            view->withPosition = false;
            view->_orvikAds = this;
            view->BuildAd(videoPath, entry->name, entry->downloadLink);
        }
        RequestVideoAd();
        // Repeated after the request, so that no pending show is left behind once a video has been
        // shown.
        OnVideoAdReady->Remove(this, &OrvikAds::ShowVideoAd);
        return true;
    }
    // Shown by itself once the next video batch completes; a later video becomes a plain one.
    OnVideoAdReady->Add(this, &OrvikAds::ShowVideoAd);
    SharedUtils::ShowWarning_TD(kVideoNotReadyYet);
    return false;
}

// The first half of both native shows. `entry` is set whenever a view is returned; on null it may
// be either set or null, so callers test the view first.
OrvikAdsNative* OrvikAds::PrepareNativeAd(AdData*& entry) {
    if (Refused(OrvikAdsMediation::IsEnabled(AdTypes::NATIVE), isNativeAdReady, kNativeNotReady)) return nullptr;
    entry = CurrentAd(AdTypes::NATIVE);
    if (!entry) return nullptr;
    nativeAdImage.reset();
    nativeIcon.reset();
    const std::string iconPath = IconPath(*entry);
    const std::string imagePath = InterstitialImagePath(*entry);
    if (!FileExists(iconPath) || !FileExists(imagePath)) return nullptr;
    nativeIcon = LoadTexture(iconPath, kIconTextureSize, kIconTextureSize);
    nativeAdImage = LoadTexture(imagePath, kNativeImageWidth, kNativeImageHeight);
    return TakeView(nativeAdView, NativeAdTemplate, false);
}

bool OrvikAds::ShowNativeAd() {
    AdData* entry = nullptr;
    OrvikAdsNative* view = PrepareNativeAd(entry);
    if (!view) return false;
    // BuildAd is not given this object, so the view must receive it beforehand.
    view->_orvikAds = this;
    view->BuildAd(entry->name, GetPromoText(CurrentAdIndex(AdTypes::NATIVE)), entry->downloadLink);
    RequestNativeAd();
    return true;
}

bool OrvikAds::ShowNativeAdWithPosition(float PosX, float PosY) {
    AdData* entry = nullptr;
    OrvikAdsNative* view = PrepareNativeAd(entry);
    if (!view) return false;
    view->CreateAdWithPosition(this, PosX, PosY, entry->name, GetPromoText(CurrentAdIndex(AdTypes::NATIVE)),
                               entry->downloadLink);
    RequestNativeAd();
    return true;
}

bool OrvikAds::ShowNativeVideoAd() {
    if (Refused(OrvikAdsMediation::IsEnabled(AdTypes::NATIVEVIDEO), isNativeVideoAdReady, kNativeVideoNotReady))
        return false;
    AdData* entry = CurrentAd(AdTypes::NATIVEVIDEO);
    if (!entry) return false;
    // Only the icon is replaced: this kind's batch holds a clip and an icon, with no still
    // picture.
    nativeIcon.reset();
    const std::string iconPath = IconPath(*entry);
    const std::string videoPath = InterstitialVideoPath(*entry);
    if (!FileExists(iconPath) || !FileExists(videoPath)) return false;
    nativeIcon = LoadTexture(iconPath, kIconTextureSize, kIconTextureSize);
    OrvikAdsNativeVideo* view = TakeView(nativeVideoAdView, NativeVideoAdTemplate, false);
    if (!view) return false;
    view->_orvikAds = this;
    view->BuildAd(entry->name, GetPromoText(CurrentAdIndex(AdTypes::NATIVEVIDEO)), entry->downloadLink, videoPath);
    RequestNativeVideoAd();
    return true;
}

namespace {
// Searches by type and does not use the stored reference, because an interstitial show replaces
// that reference with its newest instance and earlier ones may still exist.
template <class View>
void DestroyViews(bool releaseTarget) {
    for (View* view : engine::FindObjectsOfType<View>()) {
        // Lets one template serve views with and without a `player` member; for those without,
        // `releaseTarget` has no effect.
        if constexpr (requires { view->player; }) {
            if (releaseTarget)
                if (engine::VideoPlayer* video = view->player.get()) video->ReleaseTarget();
        }
        engine::Destroy(view->gameObject());
    }
}
}  // namespace

// Removes what is on screen but leaves the ready flag and the rotation alone, so an ad already
// prepared can still be shown. A type without a row in the table does nothing.
void OrvikAds::DestroyAd(AdTypes adType) {
    using Texture = std::shared_ptr<engine::Texture2D> OrvikAds::*;
    // Per kind: its views (video views let go of their picture first) and the textures it showed.
    struct Removal {
        AdTypes type;
        void (*destroyViews)(bool releaseTarget);
        bool releaseTarget;
        // The two interstitial rows name the same members, and so do the two native rows: removing
        // either kind of a pair empties them for both.
        std::vector<Texture> textures;
    };
    static const std::vector<Removal> removals = {
        {AdTypes::ICON, &DestroyViews<OrvikAdsIcon>, false, {&OrvikAds::icon}},
        {AdTypes::BANNER, &DestroyViews<OrvikAdsBanner>, false, {&OrvikAds::bannerIcon}},
        {AdTypes::INTERSTITIAL,
         &DestroyViews<OrvikAdsInterstitial>,
         false,
         {&OrvikAds::interstitialIcon, &OrvikAds::interstitialAdImage}},
        {AdTypes::INTERSTITIALVIDEO,
         &DestroyViews<OrvikAdsInterstitialVideo>,
         false,
         {&OrvikAds::interstitialIcon, &OrvikAds::interstitialAdImage}},
        {AdTypes::NATIVE, &DestroyViews<OrvikAdsNative>, false, {&OrvikAds::nativeIcon, &OrvikAds::nativeAdImage}},
        {AdTypes::NATIVEVIDEO,
         &DestroyViews<OrvikAdsNativeVideo>,
         true,
         {&OrvikAds::nativeIcon, &OrvikAds::nativeAdImage}},
        {AdTypes::VIDEO, &DestroyViews<OrvikAdsVideo>, true, {}},
    };
    for (const Removal& removal : removals) {
        if (removal.type != adType) continue;
        removal.destroyViews(removal.releaseTarget);
        for (Texture texture : removal.textures) (this->*texture).reset();
    }
}

// Entering the main menu keeps a pending video show; entering another scene cancels it, so the
// video does not appear by itself there.
void OrvikAds::OnSceneChanged(engine::SceneInfo current, engine::SceneInfo next) {
    if (next.name != kMainMenuScene) OnVideoAdReady->Remove(this, &OrvikAds::ShowVideoAd);
}

}  // namespace OrvikInteractive::OrvikAds
