#pragma once
// Whether the game is in the background. The window reports losing focus (or being minimised) as a pause
// and getting it back as a resume; the frame loop stops ticking the game and the sound device falls silent
// while paused. Components that must react (the ad SDK's pause report, saving progress) subscribe to
// `pauseChanged`, which is raised with true on pause and false on resume, once per change.
#include "platform/engine/Event.h"

namespace engine {

class ApplicationFocus {
public:
    static bool paused();
    // Raises pauseChanged when the state actually changes. Needs a running engine.
    static void SetPaused(bool paused);
    static Event<bool>& pauseChanged();
};

}  // namespace engine
