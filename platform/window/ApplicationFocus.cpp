#include "platform/window/ApplicationFocus.h"

#include "platform/app/Application.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {

struct FocusState {
    bool paused = false;
    Event<bool> changed;
};

FocusState& State() {
    return *Engine::Current().GetOrAddService<FocusState>();
}

}  // namespace

bool ApplicationFocus::paused() {
    return State().paused;
}

void ApplicationFocus::SetPaused(bool paused) {
    FocusState& s = State();
    if (s.paused == paused) return;
    s.paused = paused;
    s.changed.Invoke(paused);
    // Run-wide services (the ad network's pause) listen on the application's own event.
    Application::ReportPause(paused);
}

Event<bool>& ApplicationFocus::pauseChanged() {
    return State().changed;
}

}  // namespace engine
