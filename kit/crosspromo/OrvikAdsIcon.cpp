/*
 * Fills the tile in a single CreateAd call, then leaves a coroutine waiting that hands control
 * back to the owner, whose next CreateAd on this view starts another cycle.
 */
#include "kit/crosspromo/OrvikAdsIcon.h"

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikAdsViewSupport.h"
#include "platform/render/Texture2D.h"

namespace OrvikInteractive::OrvikAds {

using Support = OrvikAdsViewSupport;

void OrvikAdsIcon::CreateAd(OrvikAds* orvikAds, const std::string& name, const std::string& url) {
    _orvikAds = orvikAds;
    appURL = url;
    appName = name;
    Support::SetTexture(Components.Icon, orvikAds ? orvikAds->icon : nullptr);
    Support::SetText(Components.Name, name);
    SetAppRating();
    Support::BindOnce(Components.DownloadBtn.get(), this, &OrvikAdsIcon::OpenURL);
    // A rebuild can come while the previous wait is still running; without this stop both timers
    // would go on and each would ask the owner for an icon.
    StopAllCoroutines();
    StartCoroutine(IconTimer());
    OrvikAdsMediation::CrossPromoAdDisplayed(Shared::AdTypes::ICON, appName);
}

engine::Routine OrvikAdsIcon::IconTimer() {
    co_await engine::WaitForSeconds{IconTime};
    // Looked up after the wait, because the owner may have gone meanwhile; without one the
    // rotation simply ends.
    if (OrvikAds* owner = _orvikAds.get()) owner->ShowIconAd();
}

void OrvikAdsIcon::SetAppRating() {
    Support::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void OrvikAdsIcon::OpenURL() {
    Support::OpenStorePage(appURL, Shared::AdTypes::ICON, appName);
}

}  // namespace OrvikInteractive::OrvikAds
