/*
 * Simulates ads without drawing: a banner is just a flag, and a full-screen ad is a pending
 * callback with a closing time. Opening an ad stores both, and the regular updates compare the
 * clock with that time and report the close.
 */
#include "platform/sdk/HeadlessAdPresenter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"

namespace engine {

void HeadlessAdPresenter::ShowBanner(AdBannerSize size, AdBannerPosition position) {
    bannerVisible_ = true;
}

void HeadlessAdPresenter::ShowFullScreen(AdFormat format, AdClosedCallback onClosed) {
    if (open_) {
        // The network never shows two at once; should it happen, the older one closes unfinished.
        Log::Warning(std::string("AdPresenter: a ") + AdFormatName(format) + " opened over an open ad");
        auto previous = std::move(open_->onClosed);
        open_.reset();
        if (previous) previous(false);
    }
    float seconds = Settings::GetFloat(kAutoCloseSetting, kDefaultAutoCloseSeconds);
    // Written as a negation so that NaN is also replaced by 0.
    if (!(seconds >= 0.0f)) {
        Log::Warning(std::string(kAutoCloseSetting) + " must not be negative; using 0");
        seconds = 0.0f;
    }
    open_ = Open{format, std::move(onClosed), seconds, std::nullopt};
    if (Engine::HasCurrent()) open_->closesAt = Time::realtimeSinceStartup() + seconds;
}

void HeadlessAdPresenter::Update(double realtimeSeconds) {
    if (!open_) return;
    // With no start time from an engine, a first update at 10.0 and a delay of 2 close the ad at
    // 12.0.
    if (!open_->closesAt) open_->closesAt = realtimeSeconds + open_->seconds;
    if (realtimeSeconds < *open_->closesAt) return;
    // The ad is cleared before the callback runs, so a handler that opens another ad does not have
    // it wiped afterwards.
    auto onClosed = std::move(open_->onClosed);
    open_.reset();
    if (onClosed) onClosed(true);
}

}  // namespace engine
