#pragma once
// The house native ad: a card with a promoted game's picture, icon, name, promo line and rating, meant to
// sit inside a screen's own layout (optionally placed at a position of the interface). It stays as built
// until it is rebuilt with the next game or removed.
#include <string>

#include "kit/crosspromo/OrvikAdData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace OrvikInteractive::OrvikAds {

class OrvikAds;

class OrvikAdsNative : public engine::Component {
public:
    OrvikAdData Components;
    engine::Ref<engine::RectTransform> NativeObject;
    engine::Ref<OrvikAds> _orvikAds;
    std::string appURL;
    std::string appName;

    void BuildAd(const std::string& name, const std::string& promo, const std::string& url);
    void CreateAd(OrvikAds* orvikAds, const std::string& name, const std::string& promo, const std::string& url);
    void CreateAdWithPosition(OrvikAds* orvikAds, float PosX, float PosY, const std::string& name,
                              const std::string& promo, const std::string& url);
    void SetAppRating();
    void OpenURL();
};

}  // namespace OrvikInteractive::OrvikAds
