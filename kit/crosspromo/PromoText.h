#pragma once
// One promo message of a promoted game: a line of text shown in the banner, interstitial and native ads.
#include <string>

namespace OrvikInteractive::OrvikAds {

struct PromoText {
    int Project = 0;
    std::string PromoMessage;

    template <class V>
    void Visit(V& v) {
        v("Project", Project);
        v("PromoMessage", PromoMessage);
    }
};

}  // namespace OrvikInteractive::OrvikAds
