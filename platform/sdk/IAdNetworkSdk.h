#pragma once
// The ad network SDK as the mediation layer uses it: consent, an integration check, start with an app key,
// one banner, interstitials and rewarded videos, the application's pause state, and the events through which
// the SDK reports what happened.
//
// Contract for implementations: every event is raised on the main thread from the engine's frame (through
// DispatchEvents), never from inside the call that caused it, so a handler may call back into the SDK.
// Requests made before Init() fail through their failure events rather than silently.
#include <string>

#include "platform/engine/Event.h"
#include "platform/sdk/AdTypes.h"

namespace engine {

class IAdNetworkSdk {
public:
    virtual ~IAdNetworkSdk() = default;

    virtual void SetConsent(bool consent) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual bool isInitialized() const = 0;

    // A loaded banner is displayed at once; the caller hides it if it wants it held back.
    virtual void LoadBanner(AdBannerSize size, AdBannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    // Rewarded videos load by themselves once the SDK is started; availability changes are reported.
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void OnApplicationPause(bool paused) = 0;

    // Called once per frame on the main thread; raises the events that have come due.
    virtual void DispatchEvents(double realtimeSeconds) {}

    Event<> onBannerAdLoaded;
    Event<AdError> onBannerAdLoadFailed;
    Event<> onInterstitialAdReady;
    Event<AdError> onInterstitialAdLoadFailed;
    Event<> onInterstitialAdOpened;
    Event<> onInterstitialAdClosed;
    Event<AdError> onInterstitialAdShowFailed;
    Event<bool> onRewardedVideoAvailabilityChanged;
    Event<> onRewardedVideoAdOpened;
    Event<> onRewardedVideoAdClosed;
    Event<AdPlacementInfo> onRewardedVideoAdRewarded;
    Event<AdError> onRewardedVideoAdShowFailed;
};

}  // namespace engine
