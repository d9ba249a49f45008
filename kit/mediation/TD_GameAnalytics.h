#pragma once
// TD_GameAnalytics turns the game's scene, level and house-ad events into events of the analytics SDK and
// logs each of them through the "Brannock: " messages. The mediation facade adds it to its own object once
// the mediation has started and calls InitializeAnalytics(); it then lives for the rest of the process.
// Events that come before it exists are not queued.
//
// It implements the four event interfaces of the mediation layer, so another analytics backend could stand
// behind the same calls. The SDK's keys come from the mediation settings for the current store and are
// never logged.
#include <string>

#include "kit/mediation/IAnalyticsBase.h"
#include "kit/mediation/ICrossPromoEvents.h"
#include "kit/mediation/ILevelEvents.h"
#include "kit/mediation/ISceneEvents.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/PerEngine.h"

namespace engine {
class GameObject;
}

namespace OrvikInteractive::Tandrel {

class TD_GameAnalytics : public engine::Component,
                         public IAnalyticsBase,
                         public ISceneEvents,
                         public ILevelEvents,
                         public ICrossPromoEvents {
public:
    // The analytics SDK's template object, instantiated under this component before the SDK starts.
    static constexpr const char* kSdkTemplate = "GameAnalytics/GameAnalytics";
    static constexpr const char* kSettingUp = "Setting up GameAnalytics !";
    static constexpr const char* kLevelSeparator = " | Level : ";

    // Where the SDK's template is looked up; tests point it elsewhere to rehearse a missing one.
    static inline engine::PerEngine<std::string> sdkTemplatePath{kSdkTemplate};
    engine::Ref<engine::GameObject> analyticsObject;

    void InitializeAnalytics() override;
    // The SDK's template was found and the SDK initialised.
    bool analyticsReady() const { return ready_; }

    void SceneLoadEvent(const std::string& LevelName) override;
    void SceneLoadEvent(const std::string& LevelName, int LevelIndex) override;
    void LevelStartEvent(const std::string& LevelIndex) override;
    void LevelWinEvent(const std::string& LevelIndex) override;
    void LevelFailedEvent(const std::string& LevelIndex) override;
    void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName) override;
    void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName) override;

    // "OrvikAds:Displayed:" or "OrvikAds:Clicked:", then platform, ":", ad type, ":", application name.
    static std::string DesignEventId(bool clicked, Shared::Platforms platform, Shared::AdTypes adType,
                                     const std::string& ApplicationName);
    // Registers the SDK's template object (a plain holder object) unless something else has.
    static void RegisterSdkTemplateIfMissing();

private:
    void CrossPromoEvent(bool clicked, Shared::AdTypes adType, const std::string& ApplicationName);
    bool ready_ = false;
};

}  // namespace OrvikInteractive::Tandrel
