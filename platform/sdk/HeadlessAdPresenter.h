#pragma once
// HeadlessAdPresenter stands in for the screen when there is none (headless runs, tests): it remembers
// whether the banner strip is up, and closes a full-screen ad by itself, as watched to the end, after
// "ads.autoCloseSeconds" of real time (default 2), read when the ad opens.
#include <optional>

#include "platform/sdk/IAdPresenter.h"

namespace engine {

class HeadlessAdPresenter : public IAdPresenter {
public:
    static constexpr const char* kAutoCloseSetting = "ads.autoCloseSeconds";
    static constexpr float kDefaultAutoCloseSeconds = 2.0f;

    void ShowBanner(AdBannerSize size, AdBannerPosition position) override;
    void HideBanner() override { bannerVisible_ = false; }
    void ShowFullScreen(AdFormat format, AdClosedCallback onClosed) override;
    void Update(double realtimeSeconds) override;

    bool bannerVisible() const { return bannerVisible_; }
    bool fullScreenOpen() const { return open_.has_value(); }

private:
    struct Open {
        AdFormat format;
        AdClosedCallback onClosed;
        float seconds;
        std::optional<double> closesAt;  // without a running engine: from the first update
    };
    bool bannerVisible_ = false;
    std::optional<Open> open_;
};

}  // namespace engine
