#pragma once
// The house icon ad: a promoted game's icon, name and rating in a small tile. It rotates by itself: every
// IconTime seconds of game time it asks its owner to show the next icon, which rebuilds this same view when
// one is ready (and otherwise leaves the icon as it is, with no further timer).
#include <string>

#include "kit/crosspromo/IconData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace OrvikInteractive::OrvikAds {

class OrvikAds;

class OrvikAdsIcon : public engine::Component {
public:
    IconData Components;
    std::string appURL;
    std::string appName;
    float IconTime = 12.0f;
    engine::Ref<OrvikAds> _orvikAds;

    void CreateAd(OrvikAds* orvikAds, const std::string& name, const std::string& url);
    engine::Routine IconTimer();
    void SetAppRating();
    void OpenURL();
};

}  // namespace OrvikInteractive::OrvikAds
