/*
 * Shows the promotion and holds the player for a short delay before it can be dismissed. CreateAd
 * fills the view, locks the close button and zeroes Timer; Update then advances Timer each frame
 * and unlocks the button once the delay is over. The two buttons lead to the store page or to
 * CloseInterstitial, which hands removal to the owner.
 */
#include "kit/crosspromo/OrvikAdsInterstitial.h"

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikAdsViewSupport.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"

namespace OrvikInteractive::OrvikAds {

using Support = OrvikAdsViewSupport;

void OrvikAdsInterstitial::CreateAd(const std::string& name, const std::string& promo, const std::string& url,
                                    OrvikAds* orvikAds) {
    appURL = url;
    appName = name;
    _orvikAds = orvikAds;
    Support::SetTexture(Components.Icon, orvikAds ? orvikAds->interstitialIcon : nullptr);
    Support::SetTexture(Components.AdBG, orvikAds ? orvikAds->interstitialAdImage : nullptr);
    Support::SetTexture(Components.AdImage, orvikAds ? orvikAds->interstitialAdImage : nullptr);
    Support::SetText(Components.Name, name);
    Support::SetText(Components.PromoText, promo);
    // Locked together with the Timer reset below, so a view that is built again goes through the
    // whole delay again.
    if (Components.CloseBtn) Components.CloseBtn->interactable = false;
    Timer = 0.0f;
    SetAppRating();
    Support::BindOnce(Components.DownloadBtn.get(), this, &OrvikAdsInterstitial::OpenURL);
    Support::BindOnce(Components.CloseBtn.get(), this, &OrvikAdsInterstitial::CloseInterstitial);
    OrvikAdsMediation::CrossPromoAdDisplayed(Shared::AdTypes::INTERSTITIAL, appName);
}

void OrvikAdsInterstitial::Update() {
    if (Timer < kCloseDelaySeconds) {
        Timer += engine::Time::deltaTime();
        // The fill is the elapsed share of the delay: at 1.5 of 3 seconds it is 0.5.
        if (Components.CloseFill) Components.CloseFill->SetFillAmount(Timer / kCloseDelaySeconds);
    } else {
        // Reached one frame after Timer passes the limit: 2.99 plus a 0.05 frame gives 3.04, and
        // the next Update sets it back to 3 and unlocks the button.
        Timer = kCloseDelaySeconds;
        if (Components.CloseFill) Components.CloseFill->SetFillAmount(1.0f);
        if (Components.CloseBtn) Components.CloseBtn->interactable = true;
    }
}

void OrvikAdsInterstitial::SetAppRating() {
    Support::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvikAdsInterstitial::OpenURL() {
    Support::OpenStorePage(appURL, Shared::AdTypes::INTERSTITIAL, appName);
}

void OrvikAdsInterstitial::CloseInterstitial() {
    OrvikAdsMediation::ResetAdTimer();
    // Without an owner the view removes its own object, so closing still works.
    if (OrvikAds* owner = _orvikAds.get())
        owner->DestroyAd(Shared::AdTypes::INTERSTITIAL);
    else
        engine::Destroy(gameObject());
}

}  // namespace OrvikInteractive::OrvikAds
