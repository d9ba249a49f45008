#pragma once
// The house video ad: a promoted game's clip with its name, played at once (no loader), optionally placed
// at a position of the interface. At the end of a clip it asks its owner for the next video, which is
// built in this same view (at the same position) when ready; otherwise the last frame stays and the owner
// keeps a pending show.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

namespace OrvikInteractive::OrvikAds {

class OrvikAds;

class OrvikAdsVideo : public engine::Component {
public:
    engine::Ref<engine::Text> AppName;
    engine::Ref<engine::VideoPlayer> player;
    std::string appURL;
    std::string appName;
    engine::Ref<engine::RectTransform> VideoObject;
    bool withPosition = false;
    engine::Vector2 Pos{0.0f, 0.0f};
    engine::Ref<OrvikAds> _orvikAds;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void BuildAd(const std::string& videoUrl, const std::string& name, const std::string& appurl);
    void CreateAd(const std::string& videoUrl, const std::string& name, const std::string& appurl, OrvikAds* orvikAds);
    void CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl, const std::string& name,
                              const std::string& appurl, OrvikAds* orvikAds);
    void OnVideoComplete(engine::VideoPlayer* vPlayer);
    void OpenURL();
};

}  // namespace OrvikInteractive::OrvikAds
