/*
 * Plays a promoted clip full screen and swaps in a still picture when it ends. CreateAd starts
 * preparing the clip, OnVideoLoaded starts playback and both timers, and OnVideoEnded shows the
 * still with the replay button, from which ReplayVideo goes back to playing. Update runs the two
 * timers independently: CloseTimer counts up to reveal the close button, videoTimer counts down
 * what is left of the clip. Awake has to run before CreateAd, since it finds the player that
 * CreateAd uses.
 */
#include "kit/crosspromo/OrvikAdsInterstitialVideo.h"

#include <cmath>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikAdsViewSupport.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"

namespace OrvikInteractive::OrvikAds {

using Support = OrvikAdsViewSupport;

namespace {
// Takes a null object, so callers can pass references that the view's template left unset.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void OrvikAdsInterstitialVideo::Awake() {
    player = GetComponent<engine::VideoPlayer>();
}

void OrvikAdsInterstitialVideo::CreateAd(const std::string& name, const std::string& promo, const std::string& url,
                                         const std::string& videoURL, OrvikAds* orvikAds) {
    _orvikAds = orvikAds;
    // Keeps the texture the picture area holds now: OnVideoEnded overwrites it with the still, and
    // ReplayVideo needs it back.
    if (Components.AdImage) InterstitialVideoTex = Components.AdImage->texture;
    SetActive(LoaderPanel, true);
    SetActive(ReplayButton, false);
    appURL = url;
    appName = name;
    Support::SetTexture(Components.Icon, orvikAds ? orvikAds->interstitialIcon : nullptr);
    // -1 means the close delay has not begun. Update skips the delay while it holds this value, so
    // time spent loading does not count towards it.
    CloseTimer = -1.0f;
    if (engine::VideoPlayer* video = player.get()) {
        video->url = videoURL;
        // Removing first keeps a single listener when the view is built again before the earlier
        // clip was ready. The listener is in place before Prepare, so the completion cannot be
        // missed.
        video->prepareCompleted.Remove(this, &OrvikAdsInterstitialVideo::OnVideoLoaded);
        video->prepareCompleted.Add(this, &OrvikAdsInterstitialVideo::OnVideoLoaded);
        video->Prepare();
    }
    Support::SetText(Components.Name, name);
    Support::SetText(Components.PromoText, promo);
    if (Components.CloseBtn) SetActive(Components.CloseBtn->gameObject(), false);
    SetAppRating();
    Support::BindOnce(Components.DownloadBtn.get(), this, &OrvikAdsInterstitialVideo::OpenURL);
    Support::BindOnce(Components.CloseBtn.get(), this, &OrvikAdsInterstitialVideo::CloseInterstitial);
    OrvikAdsMediation::CrossPromoAdDisplayed(Shared::AdTypes::INTERSTITIALVIDEO, appName);
}

void OrvikAdsInterstitialVideo::OnVideoLoaded(engine::VideoPlayer* source) {
    SetActive(LoaderPanel, false);
    engine::VideoPlayer* video = player.get();
    if (!video) return;
    video->Play();
    SetActive(ReplayButton, false);
    video->loopPointReached.Remove(this, &OrvikAdsInterstitialVideo::OnVideoEnded);
    video->loopPointReached.Add(this, &OrvikAdsInterstitialVideo::OnVideoEnded);
    // Leaving -1 is what lets Update start counting the close delay.
    CloseTimer = 0.0f;
    // The length is read here, once preparation is complete. Both values start equal, so the fill
    // begins at 1 and drains.
    videoTimer = videoMaxTimer = video->length();
    video->prepareCompleted.Remove(this, &OrvikAdsInterstitialVideo::OnVideoLoaded);
}

void OrvikAdsInterstitialVideo::OnVideoEnded(engine::VideoPlayer* source) {
    if (engine::VideoPlayer* video = player.get())
        video->loopPointReached.Remove(this, &OrvikAdsInterstitialVideo::OnVideoEnded);
    // Only the countdown text is hidden. CloseTimer is left alone, so after a clip shorter than
    // the close delay the rest of the delay runs on over the still picture.
    if (VideoTimer) SetActive(VideoTimer->gameObject(), false);
    OrvikAds* owner = _orvikAds.get();
    Support::SetTexture(Components.AdBG, owner ? owner->interstitialAdImage : nullptr);
    Support::SetTexture(Components.AdImage, owner ? owner->interstitialAdImage : nullptr);
    SetActive(ReplayButton, true);
}

void OrvikAdsInterstitialVideo::Update() {
    const float delta = engine::Time::deltaTime();
    // An exact comparison is fine here, because -1 is only ever assigned and counting starts from
    // 0.
    if (CloseTimer != -1.0f) {
        if (CloseTimer < kCloseDelaySeconds) {
            CloseTimer += delta;
        } else {
            CloseTimer = kCloseDelaySeconds;
            if (Components.CloseBtn) {
                SetActive(Components.CloseBtn->gameObject(), true);
                Components.CloseBtn->interactable = true;
            }
        }
    }
    if (videoTimer > 0.0) {
        videoTimer -= delta;
        // The share still to play: 5 seconds left of a 20 second clip gives 0.25. The check on
        // videoMaxTimer keeps the division away from zero.
        if (Components.CloseFill && videoMaxTimer > 0.0)
            Components.CloseFill->SetFillAmount(static_cast<float>(videoTimer / videoMaxTimer));
        // Rounded to the nearest second, so 4.6 shows 5. The lower bound matters on a long last
        // frame: 0.1 minus 0.8 is -0.7, which would otherwise show as -1.
        if (VideoTimer) VideoTimer->text = std::to_string(std::lround(std::max(videoTimer, 0.0)));
    } else {
        videoTimer = 0.0;
    }
}

void OrvikAdsInterstitialVideo::ReplayVideo() {
    engine::VideoPlayer* video = player.get();
    if (!video) return;
    video->Play();
    CloseTimer = 0.0f;
    videoTimer = videoMaxTimer = video->length();
    SetActive(ReplayButton, false);
    if (VideoTimer) SetActive(VideoTimer->gameObject(), true);
    // Undoes the still picture that OnVideoEnded put into both areas.
    Support::SetTexture(Components.AdBG, InterstitialVideoTex);
    Support::SetTexture(Components.AdImage, InterstitialVideoTex);
    // OnVideoEnded removed its own listener, so each replay has to register it again or the still
    // picture and replay button would not return.
    video->loopPointReached.Remove(this, &OrvikAdsInterstitialVideo::OnVideoEnded);
    video->loopPointReached.Add(this, &OrvikAdsInterstitialVideo::OnVideoEnded);
}

void OrvikAdsInterstitialVideo::SetAppRating() {
    Support::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvikAdsInterstitialVideo::OpenURL() {
    Support::OpenStorePage(appURL, Shared::AdTypes::INTERSTITIALVIDEO, appName);
}

void OrvikAdsInterstitialVideo::CloseInterstitial() {
    OrvikAdsMediation::ResetAdTimer();
    // Done before the removal below, while the view and its player are still there to be used.
    if (engine::VideoPlayer* video = player.get()) video->ReleaseTarget();
    if (OrvikAds* owner = _orvikAds.get())
        owner->DestroyAd(Shared::AdTypes::INTERSTITIALVIDEO);
    else
        engine::Destroy(gameObject());
}

// Either event may still hold this view: the first if it goes away while loading, the second
// during playback. Both are cleared so that the player cannot call a destroyed view.
void OrvikAdsInterstitialVideo::OnDestroy() {
    if (engine::VideoPlayer* video = player.get()) {
        video->prepareCompleted.RemoveAll(this);
        video->loopPointReached.RemoveAll(this);
    }
}

}  // namespace OrvikInteractive::OrvikAds
