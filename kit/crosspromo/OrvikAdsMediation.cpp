/*
 * Passes calls from the house-ad views on to the mediation settings and facade, keeping no state
 * of its own. The facade instance is looked up on every call, so a call made while there is none
 * does nothing and a later one can still get through.
 */
#include "kit/crosspromo/OrvikAdsMediation.h"

#include <string>

#include "kit/mediation/TDSettings.h"
#include "kit/mediation/Tandrel.h"

namespace OrvikInteractive::OrvikAds {

using Shared::AdTypes;
using Tandrel::TDSettings;

bool OrvikAdsMediation::IsEnabled(AdTypes adType) {
    switch (adType) {
        case AdTypes::ICON:
            return TDSettings::EnableIconAd();
        case AdTypes::BANNER:
            return TDSettings::EnableBannerAd();
        case AdTypes::INTERSTITIAL:
            return TDSettings::EnableInterstitialAd();
        case AdTypes::INTERSTITIALVIDEO:
            return TDSettings::EnableIntersitialVideoAd();
        case AdTypes::VIDEO:
            return TDSettings::EnableVideoAd();
        case AdTypes::NATIVE:
            return TDSettings::EnableNativeAd();
        case AdTypes::NATIVEVIDEO:
            return TDSettings::EnableNativeVideoAd();
        // A kind added to the enumeration stays off until it gets a case here.
        default:
            return false;
    }
}

bool OrvikAdsMediation::CanShowAd() {
    return Tandrel::Tandrel::CanShowAd();
}

void OrvikAdsMediation::ResetAdTimer() {
    if (Tandrel::Tandrel* facade = Tandrel::Tandrel::Instance()) facade->ResetAdTimer();
}

void OrvikAdsMediation::CrossPromoAdDisplayed(AdTypes adType, std::string_view applicationName) {
    if (Tandrel::Tandrel* facade = Tandrel::Tandrel::Instance())
        facade->CrossPromoAdDisplayed(adType, std::string(applicationName));
}

void OrvikAdsMediation::CrossPromoAdClicked(AdTypes adType, std::string_view applicationName) {
    if (Tandrel::Tandrel* facade = Tandrel::Tandrel::Instance())
        facade->CrossPromoAdClicked(adType, std::string(applicationName));
}

}  // namespace OrvikInteractive::OrvikAds
