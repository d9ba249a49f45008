#pragma once
// FadeEvents sits on the fader object and answers the animation event at the end of the fader's fade-out
// animation: it tells the fade system that the screen is covered, so the pending change can be made.
#include "platform/engine/Component.h"

namespace OrvikInteractive::RozoVuvOze {

class FadeEvents : public engine::Component {
public:
    // The animation event's function name on the fade-out clip.
    static constexpr const char* kEventName = "OnFadeCompleted";

    // Raises FadeSystem::Instance()->OnSceneLoaded when it has a handler.
    void OnFadeCompleted();

    void Awake() override;
};

}  // namespace OrvikInteractive::RozoVuvOze
