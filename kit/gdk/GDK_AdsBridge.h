#pragma once
// GDK_AdsBridge is how the kit's screens hand their ad placements and level reports to the game-facing ads
// facade. The facade lives in the mediation layer, which is built on this one, so the screens cannot call
// it by name; the layer above installs an adapter once at start-up:
//
//     GDK_AdsBridge::Install<OrvikInteractive::Tandrel::AdsManager, OrvikInteractive::Tandrel::Tandrel>();
//
// The adapter forwards each call to the facade's static operation of the same name, and the privacy dialog
// to the live mediation component. Until one is installed, Current() does nothing (no ads are shown and
// no reward video is ever available), which is also what the facade does with advertising switched off.
#include <memory>
#include <string>

#include "kit/gdk/AdPlacements.h"
#include "kit/shared/Enumerations.h"
#include "kit/shared/SharedUtils.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_AdsBridge {
public:
    static constexpr const char* kNoMediation = "Tandrel Instance Not Available !";

    virtual ~GDK_AdsBridge() = default;

    virtual void ShowAds(const AdPlacements& placement) {}
    virtual void ShowBanner(Shared::PlacementNames placementName) {}
    virtual void HideBanner() {}
    virtual bool IsRewardVideoAvailable() { return false; }
    virtual void ShowCrosspromoIcon() {}
    virtual void HideCrosspromoIcon() {}
    virtual void ShowCrosspromoVideo() {}
    virtual void HideCrosspromoVideo() {}
    virtual void ShowCrosspromoNativeAd() {}
    virtual void HideCrosspromoNativeAd() {}
    virtual void SceneLoadEvent(const std::string& currentScene, int levelIndex) {}
    virtual void LevelStartEvent(int levelIndex) {}
    virtual void LevelCompletedEvent(int levelIndex) {}
    virtual void LevelFailedEvent(int levelIndex) {}
    // The mediation facade's privacy-consent dialog.
    virtual void ShowConsentDialogue() {}

    // The installed facade, else one that does nothing.
    static GDK_AdsBridge& Current();
    // Replaces the installed facade; null goes back to the one that does nothing.
    static void Install(std::unique_ptr<GDK_AdsBridge> bridge);
    template <class Ads, class Mediation>
    static void Install();
};

// Ads: the facade type with static operations of the names above. Mediation: the mediation component type
// with a static Instance() (null while there is none) and ShowConsentDialogue().
template <class Ads, class Mediation>
class GDK_AdsBridgeOf final : public GDK_AdsBridge {
public:
    void ShowAds(const AdPlacements& placement) override { Ads::ShowAds(placement); }
    void ShowBanner(Shared::PlacementNames placementName) override { Ads::ShowBanner(placementName); }
    void HideBanner() override { Ads::HideBanner(); }
    bool IsRewardVideoAvailable() override { return Ads::IsRewardVideoAvailable(); }
    void ShowCrosspromoIcon() override { Ads::ShowCrosspromoIcon(); }
    void HideCrosspromoIcon() override { Ads::HideCrosspromoIcon(); }
    void ShowCrosspromoVideo() override { Ads::ShowCrosspromoVideo(); }
    void HideCrosspromoVideo() override { Ads::HideCrosspromoVideo(); }
    void ShowCrosspromoNativeAd() override { Ads::ShowCrosspromoNativeAd(); }
    void HideCrosspromoNativeAd() override { Ads::HideCrosspromoNativeAd(); }
    void SceneLoadEvent(const std::string& currentScene, int levelIndex) override {
        Ads::SceneLoadEvent(currentScene, levelIndex);
    }
    void LevelStartEvent(int levelIndex) override { Ads::LevelStartEvent(levelIndex); }
    void LevelCompletedEvent(int levelIndex) override { Ads::LevelCompletedEvent(levelIndex); }
    void LevelFailedEvent(int levelIndex) override { Ads::LevelFailedEvent(levelIndex); }
    void ShowConsentDialogue() override {
        if (auto* mediation = Mediation::Instance())
            mediation->ShowConsentDialogue();
        else
            Shared::SharedUtils::ShowWarning_GDK(kNoMediation);
    }
};

template <class Ads, class Mediation>
void GDK_AdsBridge::Install() {
    Install(std::make_unique<GDK_AdsBridgeOf<Ads, Mediation>>());
}

}  // namespace OrvikInteractive::RozoVuvOze
