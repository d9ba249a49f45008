#pragma once
// The full-screen house video: a promoted game's clip with icon, name, promo line, rating and a countdown
// of the clip's remaining seconds. A loader shows while the clip prepares; the close button appears five
// seconds of game time after playback starts (never while loading). At the end the game's still picture
// replaces the clip and a replay button appears; replaying starts the countdown and the close delay anew.
#include <memory>
#include <string>

#include "kit/crosspromo/OrvikAdData.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

namespace OrvikInteractive::OrvikAds {

class OrvikAds;

class OrvikAdsInterstitialVideo : public engine::Component {
public:
    static constexpr float kCloseDelaySeconds = 5.0f;

    OrvikAdData Components;
    engine::Ref<engine::GameObject> LoaderPanel;
    engine::Ref<engine::GameObject> ReplayButton;
    engine::Ref<engine::Text> VideoTimer;
    engine::Ref<OrvikAds> _orvikAds;
    engine::Ref<engine::VideoPlayer> player;
    std::shared_ptr<engine::Texture> InterstitialVideoTex;
    float CloseTimer = -1.0f;
    double videoTimer = 0.0;
    double videoMaxTimer = 0.0;
    std::string appURL;
    std::string appName;

    void Awake() override;
    void CreateAd(const std::string& name, const std::string& promo, const std::string& url,
                  const std::string& videoURL, OrvikAds* orvikAds);
    void OnVideoLoaded(engine::VideoPlayer* source);
    void OnVideoEnded(engine::VideoPlayer* source);
    void Update() override;
    void ReplayVideo();
    void SetAppRating();
    void OpenURL();
    void CloseInterstitial();
    void OnDestroy() override;
};

}  // namespace OrvikInteractive::OrvikAds
