#pragma once
// The house native video: a card playing a promoted game's clip with its icon, name, promo line and
// rating, a loader while the clip prepares. At the end of a clip it asks its owner for the next native
// video, which rebuilds this view when one is ready. Displays and taps are reported as the native kind.
#include <string>

#include "kit/crosspromo/OrvikAdData.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/video/VideoPlayer.h"

namespace OrvikInteractive::OrvikAds {

class OrvikAds;

class OrvikAdsNativeVideo : public engine::Component {
public:
    OrvikAdData Components;
    engine::Ref<engine::RectTransform> NativeObject;
    engine::Ref<engine::GameObject> LoaderPanel;
    engine::Ref<OrvikAds> _orvikAds;
    engine::Ref<engine::VideoPlayer> player;
    std::string appURL;
    std::string appName;

    void Awake() override;
    void BuildAd(const std::string& name, const std::string& promo, const std::string& url,
                 const std::string& videoURL);
    void CreateAd(OrvikAds* orvikAds, const std::string& name, const std::string& promo, const std::string& videoURL,
                  const std::string& url);
    void CreateAdWithPosition(OrvikAds* orvikAds, float PosX, float PosY, const std::string& name,
                              const std::string& promo, const std::string& videoURL, const std::string& url);
    void OnVideoLoaded(engine::VideoPlayer* source);
    void OnVideoEnded(engine::VideoPlayer* source);
    void SetAppRating();
    void OpenURL();
    void OnDestroy() override;
};

}  // namespace OrvikInteractive::OrvikAds
