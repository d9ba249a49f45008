/*
 * Simulates an ad network on a queue of timed callbacks. Requests change the load and show state
 * at once, while their events go through Post into pending_ and reach subscribers when
 * DispatchEvents finds them due. Init must come first, since load and show requests made before it
 * only post a failure. Banners and interstitials load on request; rewarded videos reload
 * themselves after a show or a no-fill. Both full-screen formats share fullScreen_, which is set
 * before the presenter is asked to show and cleared when it reports the close, so one ad is open
 * at a time.
 */
#include "platform/sdk/LocalAdNetwork.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/sdk/IAdPresenter.h"
#include "platform/sdk/Sdk.h"

namespace engine {

namespace {

constexpr const char* kPrefix = "AdNetwork: ";

bool Fill() {
    return Settings::GetBool(LocalAdNetwork::kFillSetting, true);
}
bool ShowFails() {
    return Settings::GetBool(LocalAdNetwork::kShowFailsSetting, false);
}

double LoadSeconds() {
    float seconds = Settings::GetFloat(LocalAdNetwork::kLoadSecondsSetting, LocalAdNetwork::kDefaultLoadSeconds);
    // Written as a negated comparison so that NaN is caught along with negative values. A NaN due
    // time would compare false in DispatchEvents for good, leaving the load stuck in Loading.
    if (!(seconds >= 0.0f)) {
        Log::Warning(std::string(LocalAdNetwork::kLoadSecondsSetting) + " must not be negative; using 0");
        return 0.0;
    }
    return seconds;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork() : rewardedPlacement{"DefaultRewardedVideo", "Virtual Item", 1} {}

// A presenter may still hold a close callback that captured this object. Clearing the shared flag
// makes such a callback do nothing, and once alive_ itself is destroyed its weak_ptr no longer
// locks.
LocalAdNetwork::~LocalAdNetwork() {
    *alive_ = false;
}

double LocalAdNetwork::Now() const {
    return Time::realtimeSinceStartup();
}

IAdPresenter& LocalAdNetwork::Presenter() {
    return Sdk::adPresenter();
}

// The due time is fixed here from the current clock, and nextOrder_ records the posting order so
// that events with equal due times keep their sequence. A delay of 0 still goes through the queue,
// so subscribers are not called from inside the request that caused the event.
void LocalAdNetwork::Post(double delaySeconds, std::function<void()> raise) {
    pending_.push_back(Pending{Now() + delaySeconds, nextOrder_++, std::move(raise)});
}

// Logs at once but raises the event later. The event is captured by reference, so it must be a
// member of this network, whose queue holds the callback; the error is captured by value because
// the arguments are gone by then.
void LocalAdNetwork::PostError(Event<AdError>& event, int code, const std::string& description) {
    Log::Info(kPrefix + description);
    AdError error{code, description};
    Post(0.0, [&event, error] { event.Invoke(error); });
}

void LocalAdNetwork::DispatchEvents(double realtimeSeconds) {
    // Only what was posted before this pass and is due now; anything a handler posts waits for a later frame.
    std::vector<Pending> due;
    // Due entries are moved out before a handler runs, because a handler that makes a new request
    // calls Post, which would grow pending_ and invalidate the iterator.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= realtimeSeconds) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Sorts by due time, then by posting order: an entry due at 4.9 with order 7 runs before one
    // due at 5.0 with order 3, while two due at 4.9 run in the order posted. The second key is
    // needed because std::sort is not stable.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& p : due) p.raise();
}

void LocalAdNetwork::SetConsent(bool consent) {
    consent_ = consent;
    Log::Info(std::string(kPrefix) + "consent " + (consent ? "given" : "refused"));
}

void LocalAdNetwork::ValidateIntegration() {
    std::string consent = consent_ ? (*consent_ ? "given" : "refused") : "not set";
    Log::Info(std::string(kPrefix) + "integration check: local ad network, no adapters; " +
              (initialized_ ? "started" : "not started") + "; consent " + consent + "; " + kFillSetting + "=" +
              (Fill() ? "1" : "0") + ", " + kLoadSecondsSetting + "=" + std::to_string(LoadSeconds()) + ", " +
              kShowFailsSetting + "=" + (ShowFails() ? "1" : "0"));
}

void LocalAdNetwork::Init(const std::string& appKey) {
    if (initialized_) {
        Log::Warning(std::string(kPrefix) + "already started; Init ignored");
        return;
    }
    if (appKey.empty()) {
        Log::Error(std::string(kPrefix) + "Init without an app key; not started");
        return;
    }
    initialized_ = true;
    Log::Info(std::string(kPrefix) + "started with an app key of " + std::to_string(appKey.size()) + " characters");
    // Rewarded videos have no load request of their own, so the first load starts here.
    StartRewardedLoad();
}

void LocalAdNetwork::LoadBanner(AdBannerSize size, AdBannerPosition position) {
    if (!initialized_) return PostError(onBannerAdLoadFailed, AdError::kNotInitialized, "banner: not started");
    // An enum can hold a number cast from outside its list. The range test relies on BANNER being
    // the lowest and SMART the highest size.
    if (size < AdBannerSize::BANNER || size > AdBannerSize::SMART) {
        Log::Warning(std::string(kPrefix) + "unknown banner size " + std::to_string(static_cast<int>(size)) +
                     "; loading SMART");
        size = AdBannerSize::SMART;
    }
    if (position != AdBannerPosition::TOP && position != AdBannerPosition::BOTTOM) {
        Log::Warning(std::string(kPrefix) + "unknown banner position " + std::to_string(static_cast<int>(position)) +
                     "; loading at BOTTOM");
        position = AdBannerPosition::BOTTOM;
    }
    if (banner_ == Load::Loading) {
        Log::Debug(std::string(kPrefix) + "a banner is already loading");
        return;
    }
    // The old banner goes before the new load begins. DestroyBanner resets banner_ to None, so it
    // has to run before Loading is set below.
    if (banner_ == Load::Ready) DestroyBanner();
    banner_ = Load::Loading;
    bannerSize_ = size;
    bannerPosition_ = position;
    // Identifies this load. If it takes generation 1, DestroyBanner then moves the counter to 2
    // and a new LoadBanner to 3, so the first callback sees 1 against 3 and returns, and only the
    // second load completes.
    uint64_t generation = ++bannerGeneration_;
    // Read at the request, not at completion, so changing the setting during the delay affects the
    // next load only.
    bool fill = Fill();
    Log::Info(std::string(kPrefix) + "loading a " + AdBannerSizeName(size) + " banner at " +
              AdBannerPositionName(position));
    Post(LoadSeconds(), [this, generation, fill] {
        if (generation != bannerGeneration_) return;  // destroyed while loading
        if (!fill) {
            // State is settled before the event is raised, so a handler may call LoadBanner again
            // straight away without being told that one is already loading.
            banner_ = Load::None;
            Log::Info(std::string(kPrefix) + "banner: no fill");
            onBannerAdLoadFailed.Invoke(AdError{AdError::kNoFill, "No fill"});
            return;
        }
        banner_ = Load::Ready;
        bannerVisible_ = true;
        Presenter().ShowBanner(bannerSize_, bannerPosition_);
        onBannerAdLoaded.Invoke();
    });
}

void LocalAdNetwork::DisplayBanner() {
    if (banner_ != Load::Ready) {
        Log::Warning(std::string(kPrefix) + "no banner loaded to display");
        return;
    }
    bannerVisible_ = true;
    Presenter().ShowBanner(bannerSize_, bannerPosition_);
}

// The banner stays Ready while hidden, so DisplayBanner can bring it back without another load.
void LocalAdNetwork::HideBanner() {
    if (!bannerVisible_) return;
    bannerVisible_ = false;
    Presenter().HideBanner();
}

// Also cancels a load in progress: its callback stays queued but finds a newer generation and does
// nothing.
void LocalAdNetwork::DestroyBanner() {
    ++bannerGeneration_;
    HideBanner();
    banner_ = Load::None;
}

void LocalAdNetwork::LoadInterstitial() {
    if (!initialized_)
        return PostError(onInterstitialAdLoadFailed, AdError::kNotInitialized, "interstitial: not started");
    if (interstitial_ == Load::Loading) {
        Log::Debug(std::string(kPrefix) + "an interstitial is already loading");
        return;
    }
    if (interstitial_ == Load::Ready) {
        // The caller has lost track of the one it has; tell it again rather than leave it waiting.
        Post(0.0, [this] { onInterstitialAdReady.Invoke(); });
        return;
    }
    interstitial_ = Load::Loading;
    bool fill = Fill();
    Log::Info(std::string(kPrefix) + "loading an interstitial");
    // Needs no generation check as the banner does: interstitial_ leaves Loading only in this
    // callback, so two loads cannot overlap.
    Post(LoadSeconds(), [this, fill] {
        if (!fill) {
            interstitial_ = Load::None;
            Log::Info(std::string(kPrefix) + "interstitial: no fill");
            onInterstitialAdLoadFailed.Invoke(AdError{AdError::kNoFill, "No fill"});
            return;
        }
        interstitial_ = Load::Ready;
        onInterstitialAdReady.Invoke();
    });
}

void LocalAdNetwork::ShowInterstitial() {
    if (!initialized_)
        return PostError(onInterstitialAdShowFailed, AdError::kNotInitialized, "interstitial: not started");
    if (fullScreen_)
        return PostError(onInterstitialAdShowFailed, AdError::kAlreadyShowing,
                         "interstitial: an ad is already showing");
    if (interstitial_ != Load::Ready)
        return PostError(onInterstitialAdShowFailed, AdError::kNotReady, "interstitial: none ready");
    // The ad is used up before the outcome is known, so after a failed show the caller must load
    // another one too.
    interstitial_ = Load::None;
    if (ShowFails()) return PostError(onInterstitialAdShowFailed, AdError::kShowFailed, "interstitial: show failed");
    Log::Info(std::string(kPrefix) + "showing an interstitial");
    fullScreen_ = AdFormat::Interstitial;
    // Posted before the presenter is called. Should the presenter close the ad from inside
    // ShowFullScreen, opened still has the lower order and comes before closed.
    Post(0.0, [this] { onInterstitialAdOpened.Invoke(); });
    std::weak_ptr<bool> alive = alive_;
    Presenter().ShowFullScreen(AdFormat::Interstitial, [this, alive](bool completed) {
        if (auto a = alive.lock(); a && *a) OnFullScreenClosed(AdFormat::Interstitial, completed);
    });
}

// Called from Init, after a failed show, after a close and by its own retry; the guard keeps these
// from starting a second load. With the default 1 s load, a no-fill at 1 s is retried at 31 s and
// answered at 32 s.
void LocalAdNetwork::StartRewardedLoad() {
    if (rewardedLoading_ || rewardedAvailable_) return;
    rewardedLoading_ = true;
    bool fill = Fill();
    Post(LoadSeconds(), [this, fill] {
        // Cleared first, otherwise the retry would be stopped by the guard above.
        rewardedLoading_ = false;
        if (!fill) {
            Log::Info(std::string(kPrefix) + "rewarded video: no fill; retrying in " +
                      std::to_string(static_cast<int>(kRewardedRetrySeconds)) + " s");
            Post(kRewardedRetrySeconds, [this] { StartRewardedLoad(); });
            return;
        }
        rewardedAvailable_ = true;
        onRewardedVideoAvailabilityChanged.Invoke(true);
    });
}

void LocalAdNetwork::ShowRewardedVideo() {
    if (!initialized_)
        return PostError(onRewardedVideoAdShowFailed, AdError::kNotInitialized, "rewarded video: not started");
    if (fullScreen_)
        return PostError(onRewardedVideoAdShowFailed, AdError::kAlreadyShowing,
                         "rewarded video: an ad is already showing");
    if (!rewardedAvailable_)
        return PostError(onRewardedVideoAdShowFailed, AdError::kNotReady, "rewarded video: none available");
    rewardedAvailable_ = false;
    // Posted ahead of the failure, opened and reload events, so even with a load time of 0
    // subscribers hear false before the next true.
    Post(0.0, [this] { onRewardedVideoAvailabilityChanged.Invoke(false); });
    if (ShowFails()) {
        PostError(onRewardedVideoAdShowFailed, AdError::kShowFailed, "rewarded video: show failed");
        StartRewardedLoad();
        return;
    }
    Log::Info(std::string(kPrefix) + "showing a rewarded video");
    fullScreen_ = AdFormat::RewardedVideo;
    Post(0.0, [this] { onRewardedVideoAdOpened.Invoke(); });
    std::weak_ptr<bool> alive = alive_;
    Presenter().ShowFullScreen(AdFormat::RewardedVideo, [this, alive](bool completed) {
        if (auto a = alive.lock(); a && *a) OnFullScreenClosed(AdFormat::RewardedVideo, completed);
    });
}

void LocalAdNetwork::OnFullScreenClosed(AdFormat format, bool completed) {
    // Ignores a repeated close: the first one cleared fullScreen_, so a second cannot grant
    // another reward or post another closed event.
    if (fullScreen_ != format) return;
    fullScreen_.reset();
    Log::Info(std::string(kPrefix) + AdFormatName(format) + " closed" + (completed ? "" : " before its end"));
    if (format == AdFormat::Interstitial) {
        Post(0.0, [this] { onInterstitialAdClosed.Invoke(); });
        return;
    }
    if (completed) {
        // Copied at the close, so a later change to the public rewardedPlacement does not alter a
        // reward already earned.
        AdPlacementInfo placement = rewardedPlacement;
        Post(0.0, [this, placement] { onRewardedVideoAdRewarded.Invoke(placement); });
    }
    // Posted after the reward, so posting order delivers rewarded before closed. The next load
    // starts only now, not while the ad is open.
    Post(0.0, [this] { onRewardedVideoAdClosed.Invoke(); });
    StartRewardedLoad();
}

void LocalAdNetwork::OnApplicationPause(bool paused) {
    paused_ = paused;
    Log::Info(std::string(kPrefix) + (paused ? "application paused" : "application resumed"));
}

}  // namespace engine
