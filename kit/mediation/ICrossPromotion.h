#pragma once
// What the mediation facade asks of the cross-promotion component (OrvikAds): start it, ask whether it is
// running and which house-ad kinds are ready, show them and take them down. The component lives in a
// module above this one, so the facade does not link it: the cross-promotion module implements this
// interface on its component and registers a factory with Tandrel::RegisterCrossPromotion at start-up.
// Without a registered factory the mediation starts without house ads.
//
// The object returned by the factory must be a component added to `host` (so it lives and dies with the
// facade's object); the facade watches its lifetime through the component and never keeps a dangling
// pointer.
#include "kit/shared/Enumerations.h"

namespace engine {
class GameObject;
}

namespace OrvikInteractive::Tandrel {

class ICrossPromotion {
public:
    virtual ~ICrossPromotion() = default;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual bool IsInterstitialAdReady() const = 0;
    virtual bool IsInterstitialVideoAdReady() const = 0;
    virtual bool IsNativeAdReady() const = 0;
    virtual bool IsNativeVideoAdReady() const = 0;

    virtual void ShowIconAd() = 0;
    virtual void ShowBannerAd() = 0;
    virtual bool ShowInterstitialAd() = 0;
    virtual bool ShowInterstitialVideoAd() = 0;
    virtual void ShowVideoAd() = 0;
    virtual void ShowVideoWithPosition(float PosX, float PosY) = 0;
    virtual bool ShowNativeAd() = 0;
    virtual bool ShowNativeAdWithPosition(float PosX, float PosY) = 0;
    virtual bool ShowNativeVideoAd() = 0;
    virtual void DestroyAd(Shared::AdTypes adType) = 0;
};

// Adds the cross-promotion component to `host` and returns it; null when it could not be made.
using CrossPromotionFactory = ICrossPromotion* (*)(engine::GameObject& host);

}  // namespace OrvikInteractive::Tandrel
