/*
 * Plays a clip in a view, reports the display and sends a tap to the store page. CreateAd and
 * CreateAdWithPosition record the owner and whether a position was given, then share BuildAd. When
 * the clip ends, OnVideoComplete uses that record to pick the owner's method for the next one.
 */
#include "kit/crosspromo/OrvikAdsVideo.h"

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikAdsViewSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace OrvikInteractive::OrvikAds {

using Support = OrvikAdsViewSupport;

void OrvikAdsVideo::Awake() {
    player = GetComponent<engine::VideoPlayer>();
}

void OrvikAdsVideo::OnEnable() {
    if (engine::VideoPlayer* video = player.get()) {
        // Removing first keeps a single subscription, so the end of a clip asks the owner once.
        video->loopPointReached.Remove(this, &OrvikAdsVideo::OnVideoComplete);
        video->loopPointReached.Add(this, &OrvikAdsVideo::OnVideoComplete);
    }
}

void OrvikAdsVideo::OnDisable() {
    if (engine::VideoPlayer* video = player.get())
        video->loopPointReached.Remove(this, &OrvikAdsVideo::OnVideoComplete);
}

void OrvikAdsVideo::BuildAd(const std::string& videoUrl, const std::string& name, const std::string& appurl) {
    appURL = appurl;
    appName = name;
    Support::SetText(AppName, appName);
    if (engine::VideoPlayer* video = player.get()) {
        video->url = videoUrl;
        video->Play();
    }
    Support::BindOnce(GetComponentInChildren<engine::Button>(), this, &OrvikAdsVideo::OpenURL);
    OrvikAdsMediation::CrossPromoAdDisplayed(Shared::AdTypes::VIDEO, appName);
}

void OrvikAdsVideo::CreateAd(const std::string& videoUrl, const std::string& name, const std::string& appurl,
                             OrvikAds* orvikAds) {
    // The view is reused, so a flag left from a positioned show must be cleared or the next clip
    // would be requested with the old position.
    withPosition = false;
    _orvikAds = orvikAds;
    BuildAd(videoUrl, name, appurl);
}

void OrvikAdsVideo::CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl, const std::string& name,
                                         const std::string& appurl, OrvikAds* orvikAds) {
    withPosition = true;
    _orvikAds = orvikAds;
    BuildAd(videoUrl, name, appurl);
    // Kept so that OnVideoComplete can ask for the next clip at the same place.
    Pos = engine::Vector2(PosX, PosY);
    // The template names the rectangle to place; a view without one is placed as a whole.
    if (!VideoObject) VideoObject = GetComponent<engine::RectTransform>();
    if (engine::RectTransform* rect = VideoObject.get()) {
        rect->SetPosition(engine::Vector3(PosX, PosY, 0.0f));
        rect->transform()->SetRotation(engine::Quat::identity());
    }
}

void OrvikAdsVideo::OnVideoComplete(engine::VideoPlayer* vPlayer) {
    OrvikAds* owner = _orvikAds.get();
    // With the owner gone there is nothing to ask for another clip.
    if (!owner) return;
    if (withPosition)
        owner->ShowVideoWithPosition(Pos.x, Pos.y);
    else
        owner->ShowVideoAd();
}

void OrvikAdsVideo::OpenURL() {
    Support::OpenStorePage(appURL, Shared::AdTypes::VIDEO, appName);
}

}  // namespace OrvikInteractive::OrvikAds
