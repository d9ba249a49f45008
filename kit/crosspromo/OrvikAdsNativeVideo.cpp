/*
 * Plays promoted clips one after another inside a card. Awake finds the player, BuildAd fills the
 * card and starts preparing the clip, OnVideoLoaded plays it, and OnVideoEnded asks the owner for
 * another, which may come back into BuildAd. Listeners on the player drive these steps, and each
 * is dropped once it has fired.
 */
#include "kit/crosspromo/OrvikAdsNativeVideo.h"

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikAdsViewSupport.h"
#include "platform/render/Texture2D.h"

namespace OrvikInteractive::OrvikAds {

using Support = OrvikAdsViewSupport;

// Must run before BuildAd, which fills in the texts but prepares no clip while the player is
// unset.
void OrvikAdsNativeVideo::Awake() {
    player = GetComponent<engine::VideoPlayer>();
}

void OrvikAdsNativeVideo::BuildAd(const std::string& name, const std::string& promo, const std::string& url,
                                  const std::string& videoURL) {
    if (engine::GameObject* loader = LoaderPanel.get()) loader->SetActive(true);
    appURL = url;
    appName = name;
    // Read from the stored owner, so the creation methods set _orvikAds before they call BuildAd.
    OrvikAds* owner = _orvikAds.get();
    Support::SetTexture(Components.Icon, owner ? owner->nativeIcon : nullptr);
    Support::SetText(Components.Name, name);
    Support::SetText(Components.PromoText, promo);
    if (engine::VideoPlayer* video = player.get()) {
        video->url = videoURL;
        // A rebuild before the previous clip finished preparing must not leave two listeners behind.
        video->prepareCompleted.Remove(this, &OrvikAdsNativeVideo::OnVideoLoaded);
        video->prepareCompleted.Add(this, &OrvikAdsNativeVideo::OnVideoLoaded);
        // Comes after the listener is added and the address set, so that the right clip loads and
        // its completion is heard.
        video->Prepare();
    }
    SetAppRating();
    Support::BindOnce(Components.DownloadBtn.get(), this, &OrvikAdsNativeVideo::OpenURL);
    OrvikAdsMediation::CrossPromoAdDisplayed(Shared::AdTypes::NATIVE, appName);
}

void OrvikAdsNativeVideo::CreateAd(OrvikAds* orvikAds, const std::string& name, const std::string& promo,
                                   const std::string& videoURL, const std::string& url) {
    _orvikAds = orvikAds;
    // The order changes here: CreateAd takes the video address before the store address, BuildAd
    // the other way round. Both are strings, so a swap would compile and send the store page to
    // the player.
    BuildAd(name, promo, url, videoURL);
}

void OrvikAdsNativeVideo::CreateAdWithPosition(OrvikAds* orvikAds, float PosX, float PosY, const std::string& name,
                                               const std::string& promo, const std::string& videoURL,
                                               const std::string& url) {
    _orvikAds = orvikAds;
    // Same change of argument order as in CreateAd.
    BuildAd(name, promo, url, videoURL);
    // The template names the rectangle to place; a view without one is placed as a whole.
    if (!NativeObject) NativeObject = GetComponent<engine::RectTransform>();
    if (engine::RectTransform* rect = NativeObject.get()) {
        rect->SetPosition(engine::Vector3(PosX, PosY, 0.0f));
        rect->transform()->SetRotation(engine::Quat::identity());
    }
}

void OrvikAdsNativeVideo::OnVideoLoaded(engine::VideoPlayer* source) {
    if (engine::GameObject* loader = LoaderPanel.get()) loader->SetActive(false);
    engine::VideoPlayer* video = player.get();
    if (!video) return;
    video->Play();
    // Removed before being added, so the end of a clip is handled once even if this view was
    // already listening.
    video->loopPointReached.Remove(this, &OrvikAdsNativeVideo::OnVideoEnded);
    video->loopPointReached.Add(this, &OrvikAdsNativeVideo::OnVideoEnded);
    // Preparation is over for this clip; the next BuildAd registers the listener again.
    video->prepareCompleted.Remove(this, &OrvikAdsNativeVideo::OnVideoLoaded);
}

void OrvikAdsNativeVideo::OnVideoEnded(engine::VideoPlayer* source) {
    if (engine::VideoPlayer* video = player.get())
        video->loopPointReached.Remove(this, &OrvikAdsNativeVideo::OnVideoEnded);
    // Comes after the listener is dropped, because the owner may rebuild this view within the
    // call. If no new clip is started, this view does not ask again.
    if (OrvikAds* owner = _orvikAds.get()) owner->ShowNativeVideoAd();
}

void OrvikAdsNativeVideo::SetAppRating() {
    Support::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvikAdsNativeVideo::OpenURL() {
    Support::OpenStorePage(appURL, Shared::AdTypes::NATIVE, appName);
}

// The view may go away while a clip is loading or playing, so both events are cleared to keep the
// player from calling a destroyed object.
void OrvikAdsNativeVideo::OnDestroy() {
    if (engine::VideoPlayer* video = player.get()) {
        video->prepareCompleted.RemoveAll(this);
        video->loopPointReached.RemoveAll(this);
    }
}

}  // namespace OrvikInteractive::OrvikAds
