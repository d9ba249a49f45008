#pragma once
// AdsManager is the static class through which the game's screens ask for ads and report level progress,
// without knowing whether the mediation facade exists or has started. Each operation checks the kit
// switches and the facade's state in a fixed order, logs what it does through the "RozoVuvOze: " messages,
// and forwards to the facade. Per placement it chooses a paid interstitial, a house interstitial, or an
// alternation of both driven by a counter kept in the save file.
//
// Guards are evaluated left to right and stop at the first that fails, so a later guard's warning and side
// effect (IsTDInitialized starts the facade's initialisation) happen only when the earlier ones pass.
// Failures are silent to the player: at most a kit log line.
#include <string>

#include "kit/gdk/AdPlacements.h"
#include "kit/shared/Enumerations.h"

namespace OrvikInteractive::Tandrel {

class AdsManager {
public:
    static constexpr const char* kAdsOff = "Ads are turned off for this Project !";
    static constexpr const char* kPlacementOff = "Ads are turned off for this Placement !";
    static constexpr const char* kNotAvailable = "Tandrel Instance Not Available !";
    static constexpr const char* kNotInitialized = "Tandrel Instance Not Initialized !";
    // A house ad once in every six alternating calls: counter values 1 to 6 after the first call.
    static constexpr int kHouseAdPeriod = 5;
    static constexpr int kCounterWrapAbove = 5;

    static bool IsTDAvailable();
    static bool IsTDInitialized();

    static void ShowAds(const RozoVuvOze::AdPlacements& placementData);
    static void ShowAdvertisement(Shared::PlacementNames placementName);
    static void ShowHouseAdvertisement(Shared::PlacementNames placementName);
    static void ShowHouseAdvertisementConditional(Shared::PlacementNames placementName);
    static void ShowBanner(Shared::PlacementNames placementName);
    static void HideBanner();
    static bool IsRewardVideoAvailable();
    static void ShowRewardedVideo();
    static void ShowCrosspromoIcon();
    static void HideCrosspromoIcon();
    static void ShowCrosspromoVideo();
    static void HideCrosspromoVideo();
    static void ShowCrosspromoNativeAd();
    static void HideCrosspromoNativeAd();
    static void SceneLoadEvent(const std::string& CurrentScene);
    static void SceneLoadEvent(const std::string& CurrentScene, int LevelIndex);
    static void LevelStartEvent(int levelIndex);
    static void LevelCompletedEvent(int levelIndex);
    static void LevelFailedEvent(int levelIndex);
};

}  // namespace OrvikInteractive::Tandrel
