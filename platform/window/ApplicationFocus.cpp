#include "platform/window/ApplicationFocus.h"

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
}

Event<bool>& ApplicationFocus::pauseChanged() {
    return State().changed;
}

}  // namespace engine
