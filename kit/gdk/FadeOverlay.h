#pragma once
// FadeOverlay turns the fader animator's state into the overlay's opacity: clear, darkening over the
// fade-out, covered, clearing over the fade-in. It never lightens during a fade-out nor darkens during a
// fade-in, so a fade-out restarted while the screen is covered keeps it covered. While any part of the
// overlay shows it catches the pointer, so nothing under a fade can be pressed twice.
#include "platform/engine/Component.h"

namespace OrvikInteractive::RozoVuvOze {

class FadeOverlay : public engine::Component {
public:
    static constexpr const char* kClearState = "Clear";
    static constexpr const char* kFadeOutState = "FadeOut";
    static constexpr const char* kCoveredState = "Faded";
    static constexpr const char* kFadeInState = "FadeIn";

    float alpha = 0.0f;

    void LateUpdate() override;
};

}  // namespace OrvikInteractive::RozoVuvOze
