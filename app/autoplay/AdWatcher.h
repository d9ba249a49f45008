#pragma once
// AdWatcher counts the ads the player is shown, as a player would count them on screen: paid full-screen
// ads (interstitials and rewarded videos of the ad network) each time one opens, and house ads (the
// cross-promotion's icon, banner, interstitial, video and native views) each time a view comes on screen.
// It also tells the player when a house ad covers the screen and where its close button is.
#include <map>
#include <memory>

#include "platform/engine/Object.h"

namespace engine {
class Button;
}

class AdWatcher {
public:
    // Looks at the screen once; call every frame.
    void Observe();

    int fullScreenAds() const { return fullScreen_; }
    int houseAds() const { return house_; }
    // The close button of a house ad covering the screen, or null when none does. It may not yet be
    // interactable (the house interstitial's fills over three seconds).
    engine::Button* houseCloseButton() const { return closeButton_.get(); }
    bool paidFullScreenOpen() const { return paidOpen_; }

private:
    void Seen(const std::shared_ptr<engine::LifeToken>& life, bool visible);

    int fullScreen_ = 0;
    int house_ = 0;
    bool paidOpen_ = false;
    std::map<std::shared_ptr<engine::LifeToken>, bool> views_;  // view → was visible last frame
    engine::Ref<engine::Button> closeButton_;
};
