#pragma once
// One sample of every input device, taken at the start of a frame. Reads during the frame all see the same
// sample, so "went down this frame" is the same answer for every caller.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/KeyCode.h"

namespace engine {

struct TouchPoint {
    int fingerId = 0;
    Vector2 position{0};
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

struct InputFrame {
    std::map<std::string, float> axes;
    std::set<std::string> buttons;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{};
    Vector2 pointer{0};
    std::array<bool, 3> mouseButtons{};
    float scroll = 0.0f;
    std::vector<TouchPoint> touches;
    bool touchUsed = false;
};

// Where samples come from: the SDL2 devices in a window, or a script in tests and the autoplay bot.
class IInputBackend {
public:
    virtual ~IInputBackend() = default;
    virtual void Sample(InputFrame& frame) = 0;
};

}  // namespace engine
