/*
 * Turns requests from the game into calls on the mediation facade, dropping a request when a
 * switch or the facade's state forbids it. ShowAds picks one of three interstitial paths by
 * placement type, and the house paths fall back to the paid one when no house ad can be shown.
 * Nothing is queued: a request made before the facade has started is lost, though it may start the
 * initialisation that later requests depend on. The only state changed here directly is the
 * alternation counter in the live save record.
 */
#include "kit/mediation/AdsManager.h"

#include <memory>

#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "kit/mediation/Tandrel.h"
#include "kit/shared/SharedUtils.h"

namespace OrvikInteractive::Tandrel {

using RozoVuvOze::GDKSettings;
using Shared::EnumText;
using Shared::PlacementNames;
using Shared::PlacementTypes;
using Shared::SharedUtils;

namespace {

bool AdsEnabled() {
    return GDKSettings::Instance().EnableAdvertisements;
}

bool CrossPromoEnabled() {
    return GDKSettings::Instance().EnableCrossPromo;
}

// Both facade guards in their order; true when the facade is there and started.
bool Ready() {
    return AdsManager::IsTDAvailable() && AdsManager::IsTDInitialized();
}

}  // namespace

bool AdsManager::IsTDAvailable() {
    if (Tandrel::Instance()) return true;
    SharedUtils::ShowWarning_GDK(kNotAvailable);
    return false;
}

// Returns false even on the call that starts initialisation, so that request is dropped and the
// caller has to ask again. Until IsInitialized turns true, each call warns and calls Initialize
// once more. A null facade gives false without a warning, because IsTDAvailable has already logged
// it when Ready runs both.
bool AdsManager::IsTDInitialized() {
    Tandrel* tandrel = Tandrel::Instance();
    if (!tandrel) return false;
    if (tandrel->IsInitialized) return true;
    SharedUtils::ShowWarning_GDK(kNotInitialized);
    tandrel->Initialize();
    return false;
}

// The project-wide ads switch and the placement's own Use flag are tested only here; the Show
// methods below, when called directly, do not look at them.
void AdsManager::ShowAds(const RozoVuvOze::AdPlacements& placementData) {
    if (!AdsEnabled()) {
        SharedUtils::ShowWarning_GDK(kAdsOff);
        return;
    }
    if (!placementData.Use) {
        SharedUtils::ShowMessage_GDK(kPlacementOff);
        return;
    }
    switch (placementData.PlacementType) {
        case PlacementTypes::Network:
            ShowAdvertisement(placementData.PlacementName);
            break;
        case PlacementTypes::CrossPromo:
            ShowHouseAdvertisement(placementData.PlacementName);
            break;
        case PlacementTypes::Both:
            ShowHouseAdvertisementConditional(placementData.PlacementName);
            break;
    }
}

void AdsManager::ShowAdvertisement(PlacementNames placementName) {
    if (!Ready()) return;
    SharedUtils::ShowMessage_GDK("Show Advertisement Called ----------> Placement Name : " + EnumText(placementName));
    Tandrel::Instance()->ShowInterstitial();
}

// With cross promotion off this shows nothing at all, unlike the conditional variant, which then
// turns to a paid ad.
void AdsManager::ShowHouseAdvertisement(PlacementNames placementName) {
    if (!CrossPromoEnabled() || !Ready()) return;
    // The facade reports whether a house ad really appeared; if not, the slot goes to a paid ad
    // and the banner is left as it was.
    if (!Tandrel::Instance()->ShowCrosspromoInterstitial()) {
        ShowAdvertisement(placementName);
        return;
    }
    HideBanner();
    SharedUtils::ShowMessage_GDK("Show CrossPromo Called ----------> Placement Name : " + EnumText(placementName));
}

void AdsManager::ShowHouseAdvertisementConditional(PlacementNames placementName) {
    if (!CrossPromoEnabled()) {
        ShowAdvertisement(placementName);
        return;
    }
    // Leaving before the counter is touched means a call made while the facade is not ready does
    // not use up a turn.
    if (!Ready()) return;
    std::shared_ptr<RozoVuvOze::SaveData> save = RozoVuvOze::SaveData::Instance();
    if (!save) {
        // No progress record to keep the turn in: a paid ad, and the alternation begins once one exists.
        SharedUtils::ShowWarning_GDK("No save data for the house ad alternation; showing a network ad");
        ShowAdvertisement(placementName);
        return;
    }
    // Read before the ad is shown, so the next value follows from the turn that was actually
    // played, even if the record is replaced meanwhile.
    const int counter = save->OrvikAdsConditionalCounter;
    if (counter % kHouseAdPeriod == 0)
        ShowHouseAdvertisement(placementName);
    else
        ShowAdvertisement(placementName);
    // The record may have been replaced while the ad was chosen; the turn belongs to the live one.
    if (std::shared_ptr<RozoVuvOze::SaveData> live = RozoVuvOze::SaveData::Instance()) {
        // From a fresh 0 the turns run: 0 house, 1 to 4 paid, 5 house, 6 paid and back to 1.
        // Wrapping to 1 and not 0 avoids an extra house ad, so later ones come six calls apart. A
        // turn counts even when the house ad fell back to a paid one.
        live->OrvikAdsConditionalCounter = counter > kCounterWrapAbove ? 1 : counter + 1;
        RozoVuvOze::GDK_SaveSystem::SaveProgress();
    }
}

void AdsManager::ShowBanner(PlacementNames placementName) {
    if (!Ready()) return;
    SharedUtils::ShowMessage_GDK("Show Banner Called ----------> Placement Name : " + EnumText(placementName));
    Tandrel::Instance()->ShowBanner();
}

void AdsManager::HideBanner() {
    if (!Ready()) return;
    SharedUtils::ShowMessage_GDK("Hide Banner Called ---------->");
    Tandrel::Instance()->HideBanner();
}

// Skips Ready on purpose of being a plain query: asking neither logs a warning nor starts the
// facade.
bool AdsManager::IsRewardVideoAvailable() {
    Tandrel* tandrel = Tandrel::Instance();
    return tandrel && tandrel->IsRewardedVideoAvailable();
}

void AdsManager::ShowRewardedVideo() {
    if (!Ready()) return;
    SharedUtils::ShowMessage_GDK("Rewarded Video Called ----------> Generic");
    Tandrel::Instance()->ShowRewardedVideo();
}

// The facade is checked before the switch in the icon and video methods, so even with cross
// promotion off a call can warn and start initialisation.
void AdsManager::ShowCrosspromoIcon() {
    if (!Ready() || !CrossPromoEnabled()) return;
    SharedUtils::ShowMessage_GDK("Show Crosspromo Icon Called ---------->");
    Tandrel::Instance()->ShowCrosspromoIcon();
}

void AdsManager::HideCrosspromoIcon() {
    if (!Ready() || !CrossPromoEnabled()) return;
    SharedUtils::ShowMessage_GDK("Hide Crosspromo Icon Called ---------->");
    Tandrel::Instance()->HideCrosspromoIcon();
}

void AdsManager::ShowCrosspromoVideo() {
    if (!Ready() || !CrossPromoEnabled()) return;
    SharedUtils::ShowMessage_GDK("Show Crosspromo Video Called ---------->");
    Tandrel::Instance()->ShowCrosspromoVideo();
}

void AdsManager::HideCrosspromoVideo() {
    if (!Ready() || !CrossPromoEnabled()) return;
    SharedUtils::ShowMessage_GDK("Hide Crosspromo Video Called ---------->");
    Tandrel::Instance()->HideCrosspromoVideo();
}

// Here the switch comes first, so with cross promotion off the facade is neither checked nor
// started.
void AdsManager::ShowCrosspromoNativeAd() {
    if (!CrossPromoEnabled() || !Ready()) return;
    SharedUtils::ShowMessage_GDK("Show Crosspromo NativeAd Called ---------->");
    Tandrel::Instance()->ShowCrosspromoNativeAd();
}

void AdsManager::HideCrosspromoNativeAd() {
    if (!CrossPromoEnabled() || !Ready()) return;
    SharedUtils::ShowMessage_GDK("Hide Crosspromo NativeAd Called ---------->");
    Tandrel::Instance()->HideCrosspromoNativeAd();
}

// Scene and level events are not stored: one sent before the facade has started is lost, though it
// can trigger the start.
void AdsManager::SceneLoadEvent(const std::string& CurrentScene) {
    if (!Ready()) return;
    Tandrel::Instance()->SceneLoadEvent(CurrentScene);
}

void AdsManager::SceneLoadEvent(const std::string& CurrentScene, int LevelIndex) {
    if (!Ready()) return;
    Tandrel::Instance()->SceneLoadEvent(CurrentScene, LevelIndex);
}

void AdsManager::LevelStartEvent(int levelIndex) {
    if (!Ready()) return;
    Tandrel::Instance()->LevelStartEvent(levelIndex);
}

// The facade's name for a completed level is a win; the index is passed on unchanged.
void AdsManager::LevelCompletedEvent(int levelIndex) {
    if (!Ready()) return;
    Tandrel::Instance()->LevelWinEvent(levelIndex);
}

void AdsManager::LevelFailedEvent(int levelIndex) {
    if (!Ready()) return;
    Tandrel::Instance()->LevelFailedEvent(levelIndex);
}

}  // namespace OrvikInteractive::Tandrel
