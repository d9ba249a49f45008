#pragma once
// LocalAdNetwork is the ad network SDK of development builds, headless runs and tests: it answers every
// request as a network would — after a load delay, with an ad or with no fill — without any network or
// account, so the mediation layer's whole flow (consent, start, banner, interstitial timer, rewarded
// videos) runs and can be scripted.
//
// Behaviour is set by settings, read at each request so that a test or the command line can change it
// between requests:
//   "ads.fill"        1 (default): loads succeed; 0: every load ends in no fill
//   "ads.loadSeconds" real seconds a load takes (default 1)
//   "ads.showFails"   1: showing a full-screen ad fails (the ad is used up); 0 (default)
// What the player sees goes through the engine's IAdPresenter (Sdk::adPresenter()): a loaded banner is
// displayed at once, and a full-screen ad stays open until the presenter reports it closed.
//
// Event order of an interstitial: ready (a load delay after LoadInterstitial), opened (the frame after
// ShowInterstitial), closed (once the presenter closes it). A rewarded video: availability true (a load
// delay after Init, and after each show), on show availability false and opened; on close rewarded (only
// when watched to the end), then closed. A rewarded load with no fill is retried every 30 real seconds.
// Failures of requests come as the matching failure event with an AdError.
//
// Events are raised from DispatchEvents, which the engine's Sdk registry calls at the start of each frame:
// events caused by a call come at the earliest in the next frame; completed loads in the frame in which
// their delay has passed. The app key is never logged, only its length.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sdk/IAdNetworkSdk.h"

namespace engine {

class IAdPresenter;

class LocalAdNetwork : public IAdNetworkSdk {
public:
    static constexpr const char* kFillSetting = "ads.fill";
    static constexpr const char* kLoadSecondsSetting = "ads.loadSeconds";
    static constexpr const char* kShowFailsSetting = "ads.showFails";
    static constexpr float kDefaultLoadSeconds = 1.0f;
    static constexpr double kRewardedRetrySeconds = 30.0;

    LocalAdNetwork();
    ~LocalAdNetwork() override;

    void SetConsent(bool consent) override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;
    bool isInitialized() const override { return initialized_; }

    void LoadBanner(AdBannerSize size, AdBannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial_ == Load::Ready; }
    void ShowInterstitial() override;

    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void ShowRewardedVideo() override;

    void OnApplicationPause(bool paused) override;
    void DispatchEvents(double realtimeSeconds) override;

    // For tests and diagnostics.
    std::optional<bool> consent() const { return consent_; }
    bool paused() const { return paused_; }
    bool bannerLoaded() const { return banner_ == Load::Ready; }
    bool bannerVisible() const { return bannerVisible_; }
    std::optional<AdFormat> fullScreenAd() const { return fullScreen_; }
    // The reward a rewarded video grants.
    AdPlacementInfo rewardedPlacement;

private:
    enum class Load { None, Loading, Ready };
    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> raise;
    };

    void Post(double delaySeconds, std::function<void()> raise);
    void PostError(Event<AdError>& event, int code, const std::string& description);
    void StartRewardedLoad();
    void OnFullScreenClosed(AdFormat format, bool completed);
    IAdPresenter& Presenter();
    double Now() const;

    bool initialized_ = false;
    std::optional<bool> consent_;
    bool paused_ = false;

    Load banner_ = Load::None;
    bool bannerVisible_ = false;
    uint64_t bannerGeneration_ = 0;
    AdBannerSize bannerSize_ = AdBannerSize::SMART;
    AdBannerPosition bannerPosition_ = AdBannerPosition::BOTTOM;

    Load interstitial_ = Load::None;
    bool rewardedLoading_ = false;
    bool rewardedAvailable_ = false;
    std::optional<AdFormat> fullScreen_;

    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
    // Presenter callbacks may outlive this network (a swapped implementation); they check this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
