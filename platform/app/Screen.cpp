/*
 * Keeps the requested orientation and the reported size in one static state without a lock.
 * Setters drop invalid values with a warning and leave the previous ones standing, so readers can
 * count on a positive size and a known orientation.
 */
#include "platform/app/Screen.h"

#include <string>

#include "platform/engine/Log.h"

namespace engine {

namespace {

struct ScreenState {
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

const char* ScreenOrientationName(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case ScreenOrientation::AutoRotation:
            return "AutoRotation";
    }
    // SetOrientation uses this null result as its test for unknown values, so a new enumerator
    // needs a case above or it will be refused.
    return nullptr;
}

ScreenOrientation Screen::orientation() {
    const auto& state = State();
    if (state.orientation != ScreenOrientation::AutoRotation) return state.orientation;
    // AutoRotation itself is never returned. A 720 x 1280 screen gives Portrait, while 1280 x 720
    // and a square 800 x 800 give LandscapeLeft.
    return state.height > state.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    if (!ScreenOrientationName(orientation)) {
        Log::Warning("Screen: ignoring unknown orientation " + std::to_string(static_cast<int>(orientation)));
        return;
    }
    State().orientation = orientation;
}

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}

void Screen::SetSize(int width, int height) {
    // One bad dimension rejects the whole call, so width and height always change as a pair.
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: ignoring size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    State().width = width;
    State().height = height;
}

void Screen::Reset() {
    State() = ScreenState{};
}

}  // namespace engine
