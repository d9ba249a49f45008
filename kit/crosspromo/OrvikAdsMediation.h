#pragma once
// The few things the cross-promotion asks of the mediation layer, in one place: the seven house-ad
// switches of the mediation settings, the full-screen-ad interval of the mediation facade, and the
// display and tap reports that the facade forwards to analytics. With no live facade full-screen house ads
// are refused (the facade's own rule) and reports go nowhere.
#include <string_view>

#include "kit/shared/Enumerations.h"

namespace OrvikInteractive::OrvikAds {

class OrvikAdsMediation {
public:
    // The house-ad switch of the kind; false for REWARDED and values outside the enumeration.
    static bool IsEnabled(Shared::AdTypes adType);
    static bool CanShowAd();
    static void ResetAdTimer();
    static void CrossPromoAdDisplayed(Shared::AdTypes adType, std::string_view applicationName);
    static void CrossPromoAdClicked(Shared::AdTypes adType, std::string_view applicationName);
};

}  // namespace OrvikInteractive::OrvikAds
