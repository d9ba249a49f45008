#pragma once
// What the player sees of an ad: the banner strip and the full-screen ad that the player closes. The local
// ad network decides what to show and when; a presenter only draws it and reports the close. The default is
// HeadlessAdPresenter; the window's UI layer installs its own through Sdk::SetAdPresenter.
#include <functional>

#include "platform/sdk/AdTypes.h"

namespace engine {

// Called once when the full-screen ad goes away; `completed` tells whether it was watched to the end (a
// rewarded video earns its reward only then).
using AdClosedCallback = std::function<void(bool completed)>;

class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void ShowBanner(AdBannerSize size, AdBannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowFullScreen(AdFormat format, AdClosedCallback onClosed) = 0;
    // Called once per frame on the main thread with the engine's real time.
    virtual void Update(double realtimeSeconds) {}
};

}  // namespace engine
