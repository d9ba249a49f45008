#include "kit/crosspromo/OrvikAdsMediation.h"

#include <string>

#include "kit/mediation/TDSettings.h"
#include "kit/mediation/Tandrel.h"

namespace OrvikInteractive::OrvikAds {

using Shared::AdTypes;
using Tandrel::TDSettings;

bool OrvikAdsMediation::IsEnabled(AdTypes adType) {
    // The mediation settings' house-ad switch of each kind.
    struct Switch {
        AdTypes type;
        bool (*enabled)();
    };
    static constexpr Switch kSwitches[] = {
        {AdTypes::ICON, &TDSettings::EnableIconAd},
        {AdTypes::BANNER, &TDSettings::EnableBannerAd},
        {AdTypes::INTERSTITIAL, &TDSettings::EnableInterstitialAd},
        {AdTypes::INTERSTITIALVIDEO, &TDSettings::EnableIntersitialVideoAd},
        {AdTypes::VIDEO, &TDSettings::EnableVideoAd},
        {AdTypes::NATIVE, &TDSettings::EnableNativeAd},
        {AdTypes::NATIVEVIDEO, &TDSettings::EnableNativeVideoAd},
    };
    for (const Switch& entry : kSwitches)
        if (entry.type == adType) return entry.enabled();
    return false;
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
