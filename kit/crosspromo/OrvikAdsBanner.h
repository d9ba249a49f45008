#pragma once
// The house banner: a strip with a promoted game's icon, name, promo line and rating. It stays as built
// until it is rebuilt with the next game or removed; its close control destroys it.
#include <memory>
#include <string>

#include "kit/crosspromo/OrvikAdData.h"
#include "platform/engine/Component.h"
#include "platform/render/Texture.h"

namespace OrvikInteractive::OrvikAds {

class OrvikAdsBanner : public engine::Component {
public:
    OrvikAdData Components;
    std::string appURL;
    std::string appName;

    void CreateAd(std::shared_ptr<engine::Texture> adIcon, const std::string& name, const std::string& promo,
                  const std::string& url);
    void SetAppRating();
    void OpenURL();
    void CloseInterstitial();
};

}  // namespace OrvikInteractive::OrvikAds
