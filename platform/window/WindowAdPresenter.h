#pragma once
// WindowAdPresenter is what the local ad network shows in the window: a banner strip along the top or bottom
// edge and a full-screen test ad with a close button, both plainly marked as test ads of the local network.
// A rewarded video counts down before it is earned; closing it earlier closes it unwatched.
//
// Runs that nobody watches (the autoplay player, screenshots) set "ads.autoCloseSeconds": the full-screen
// ad then also closes by itself, as watched, after that many seconds of real time.
#include <memory>
#include <optional>

#include "platform/engine/Object.h"
#include "platform/sdk/IAdPresenter.h"

namespace engine {

class GameObject;
class RectTransform;
class Text;

class WindowAdPresenter : public IAdPresenter, public std::enable_shared_from_this<WindowAdPresenter> {
public:
    static constexpr const char* kBannerName = "TestAdBanner";
    static constexpr const char* kFullScreenName = "TestAdFullScreen";
    static constexpr int kBannerSortingOrder = 60;         // over the game's layers, under dialogs
    static constexpr int kFullScreenSortingOrder = 28000;  // over everything but the alerts and the fader
    static constexpr float kBannerHeight = 60.0f;          // canvas units of the kit's 1280 × 720 reference
    static constexpr float kRewardSeconds = 5.0f;

    void ShowBanner(AdBannerSize size, AdBannerPosition position) override;
    void HideBanner() override;
    void ShowFullScreen(AdFormat format, AdClosedCallback onClosed) override;
    void Update(double realtimeSeconds) override;

    bool bannerVisible() const;
    bool fullScreenOpen() const { return open_.has_value(); }
    // Closes the full-screen ad as the close button does.
    void Close();

private:
    struct Open {
        AdFormat format = AdFormat::Interstitial;
        AdClosedCallback onClosed;
        double openedAt = -1.0;
        Ref<GameObject> view;
        Ref<Text> countdown;
    };
    void BuildFullScreen(Open& open);
    double Now() const;

    Ref<GameObject> banner_;
    std::optional<Open> open_;
    double now_ = 0.0;
};

}  // namespace engine
