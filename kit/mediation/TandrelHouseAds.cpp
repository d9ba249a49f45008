// Tandrel's house-ad wrappers and analytics forwarding. Both reach components that may not exist yet (the
// cross-promotion and the analytics bridge start with the mediation); until they do, the calls do nothing
// and the ones that answer say false.
#include "kit/mediation/TDSettings.h"
#include "kit/mediation/TD_GameAnalytics.h"
#include "kit/mediation/Tandrel.h"
#include "kit/shared/SharedUtils.h"

namespace OrvikInteractive::Tandrel {

using Shared::AdTypes;
using Shared::SharedUtils;

// The house-ad wrappers below reach the component through here rather than through
// crossPromotion_, because the raw pointer cannot tell that its component is gone. _OrvikAds is
// tested first, and a dead or unset reference yields null.
ICrossPromotion* Tandrel::crossPromotion() const {
    return _OrvikAds ? crossPromotion_ : nullptr;
}

// An existing component is not enough: until it reports itself initialised the answer stays false.
bool Tandrel::IsCrossPromoInitialized() const {
    ICrossPromotion* promo = crossPromotion();
    return promo && promo->IsInitialized();
}

void Tandrel::ShowCrosspromoIcon() {
    if (ICrossPromotion* promo = crossPromotion()) promo->ShowIconAd();
}

void Tandrel::HideCrosspromoIcon() {
    DestroyCrossPromo(AdTypes::ICON);
}

// The five Hide wrappers end here, each with its own ad type, so hiding goes through DestroyAd and
// not through a separate hide call. Without a component the request is dropped, not kept for
// later.
void Tandrel::DestroyCrossPromo(AdTypes adtype) {
    if (ICrossPromotion* promo = crossPromotion()) promo->DestroyAd(adtype);
}

void Tandrel::ShowCrosspromoBanner() {
    if (ICrossPromotion* promo = crossPromotion()) promo->ShowBannerAd();
}

void Tandrel::HideCrosspromoBanner() {
    DestroyCrossPromo(AdTypes::BANNER);
}

// The timer gate comes before the component lookup, so a call made too early logs its message even
// when there is no cross-promotion at all. False therefore has three causes: too early, no
// component or ready ad, or a show that failed. canShowAd is only read here.
bool Tandrel::ShowCrosspromoInterstitial() {
    if (!canShowAd) {
        SharedUtils::ShowMessage_TD(kCrosspromoInterstitialTooEarly);
        return false;
    }
    ICrossPromotion* promo = crossPromotion();
    if (!promo || !promo->IsInterstitialAdReady()) return false;
    // A ready ad whose files went missing is not shown; the caller then falls back to a paid one.
    return promo->ShowInterstitialAd();
}

// Shares the canShowAd gate and its message with the plain interstitial, but asks for the
// readiness of the video variant, which is a separate ad type.
bool Tandrel::ShowCrosspromoInterstitialVideo() {
    if (!canShowAd) {
        SharedUtils::ShowMessage_TD(kCrosspromoInterstitialTooEarly);
        return false;
    }
    ICrossPromotion* promo = crossPromotion();
    if (!promo || !promo->IsInterstitialVideoAdReady()) return false;
    return promo->ShowInterstitialVideoAd();
}

void Tandrel::ShowCrosspromoVideo() {
    if (ICrossPromotion* promo = crossPromotion()) promo->ShowVideoAd();
}

void Tandrel::ShowCrosspromoVideoWithPosition(float PosX, float PosY) {
    if (ICrossPromotion* promo = crossPromotion()) promo->ShowVideoWithPosition(PosX, PosY);
}

void Tandrel::HideCrosspromoVideo() {
    DestroyCrossPromo(AdTypes::VIDEO);
}

// True means that an ad was ready and the show call was made. Unlike the interstitial wrappers,
// which pass on the result of the show itself, nothing here reports how the showing went.
bool Tandrel::ShowCrosspromoNativeAd() {
    ICrossPromotion* promo = crossPromotion();
    if (!promo || !promo->IsNativeAdReady()) return false;
    promo->ShowNativeAd();
    return true;
}

bool Tandrel::ShowCrosspromoNativeAdWithPosition(float PosX, float PosY) {
    ICrossPromotion* promo = crossPromotion();
    if (!promo || !promo->IsNativeAdReady()) return false;
    promo->ShowNativeAdWithPosition(PosX, PosY);
    return true;
}

bool Tandrel::ShowCrosspromoNativeVideoAd() {
    ICrossPromotion* promo = crossPromotion();
    if (!promo || !promo->IsNativeVideoAdReady()) return false;
    promo->ShowNativeVideoAd();
    return true;
}

bool Tandrel::ShowCrosspromoNativeVideoAdWithPosition(float PosX, float PosY) {
    ICrossPromotion* promo = crossPromotion();
    if (!promo || !promo->IsNativeVideoAdReady()) return false;
    // The cross-promotion places only native ads by position.
    promo->ShowNativeAdWithPosition(PosX, PosY);
    return true;
}

void Tandrel::HideCrosspromoNativeAd() {
    DestroyCrossPromo(AdTypes::NATIVE);
}

void Tandrel::HideCrosspromoNativeVideoAd() {
    DestroyCrossPromo(AdTypes::NATIVEVIDEO);
}

// Events sent before the analytics bridge exists are dropped, not queued, and the caller gets no
// sign of it. The same holds for the forwards below.
void Tandrel::SceneLoadEvent(const std::string& LevelName) {
    if (_GameAnalytics) _GameAnalytics->SceneLoadEvent(LevelName);
}

void Tandrel::SceneLoadEvent(const std::string& LevelName, int LevelIndex) {
    if (_GameAnalytics) _GameAnalytics->SceneLoadEvent(LevelName, LevelIndex);
}

// The bridge takes the level as text, so the index is turned into plain decimal digits: 7 is sent
// as "7", without padding or an offset.
void Tandrel::LevelStartEvent(int LevelIndex) {
    if (_GameAnalytics) _GameAnalytics->LevelStartEvent(std::to_string(LevelIndex));
}

void Tandrel::LevelWinEvent(int LevelIndex) {
    if (_GameAnalytics) _GameAnalytics->LevelWinEvent(std::to_string(LevelIndex));
}

void Tandrel::LevelFailedEvent(int LevelIndex) {
    if (_GameAnalytics) _GameAnalytics->LevelFailedEvent(std::to_string(LevelIndex));
}

void Tandrel::CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) {
    if (_GameAnalytics) _GameAnalytics->CrossPromoAdDisplayed(adType, ApplicationName);
}

// The ad type and application name pass through unchanged; the reference is tested on each call,
// so calls after the bridge is gone do nothing.
void Tandrel::CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) {
    if (_GameAnalytics) _GameAnalytics->CrossPromoAdClicked(adType, ApplicationName);
}

}  // namespace OrvikInteractive::Tandrel
