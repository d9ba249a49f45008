/*
 * Fills the banner's components from one promoted game's data, then reports the display under the
 * BANNER kind. The link and name passed to CreateAd stay in fields, since a press of the download
 * button comes later and OpenURL takes both from there.
 */
#include "kit/crosspromo/OrvikAdsBanner.h"

#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikAdsViewSupport.h"
#include "platform/engine/GameObject.h"

namespace OrvikInteractive::OrvikAds {

using Support = OrvikAdsViewSupport;

void OrvikAdsBanner::CreateAd(std::shared_ptr<engine::Texture> adIcon, const std::string& name,
                              const std::string& promo, const std::string& url) {
    appURL = url;
    appName = name;
    Support::SetTexture(Components.Icon, std::move(adIcon));
    Support::SetText(Components.Name, name);
    Support::SetText(Components.PromoText, promo);
    Support::BindOnce(Components.DownloadBtn.get(), this, &OrvikAdsBanner::OpenURL);
    SetAppRating();
    OrvikAdsMediation::CrossPromoAdDisplayed(Shared::AdTypes::BANNER, appName);
}

void OrvikAdsBanner::SetAppRating() {
    Support::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvikAdsBanner::OpenURL() {
    Support::OpenStorePage(appURL, Shared::AdTypes::BANNER, appName);
}

// Destroys the whole game object, so the stored link and name go with the view.
void OrvikAdsBanner::CloseInterstitial() {
    engine::Destroy(gameObject());
}

}  // namespace OrvikInteractive::OrvikAds
