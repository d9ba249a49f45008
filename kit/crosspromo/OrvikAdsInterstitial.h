#pragma once
// The full-screen house interstitial: a promoted game's picture over a blurred copy of itself, icon, name,
// promo line and rating, and a close button that fills over three seconds of game time and can be pressed
// from then on. Closing restarts the full-screen-ad interval and removes every interstitial view.
#include <string>

#include "kit/crosspromo/OrvikAdData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace OrvikInteractive::OrvikAds {

class OrvikAds;

class OrvikAdsInterstitial : public engine::Component {
public:
    static constexpr float kCloseDelaySeconds = 3.0f;

    OrvikAdData Components;
    float Timer = 0.0f;
    std::string appURL;
    std::string appName;
    engine::Ref<OrvikAds> _orvikAds;

    void CreateAd(const std::string& name, const std::string& promo, const std::string& url, OrvikAds* orvikAds);
    void Update() override;
    void SetAppRating();
    void OpenURL();
    void CloseInterstitial();
};

}  // namespace OrvikInteractive::OrvikAds
