#pragma once
// Input driven by a script: tests and the autoplay player hold or tap the same named axes, buttons, keys and
// pointer that a player uses. A tap is down for exactly one sample and released in the next.
#include <set>
#include <string>

#include "platform/input/InputFrame.h"

namespace engine {

class ScriptedInput : public IInputBackend {
public:
    void Sample(InputFrame& frame) override;

    void SetAxis(const std::string& name, float value) { held_.axes[name] = value; }
    void ClearAxes() { held_.axes.clear(); }
    void HoldButton(const std::string& name, bool down);
    void TapButton(const std::string& name) { tapButtons_.insert(name); }
    void HoldKey(KeyCode key, bool down) { held_.keys[static_cast<size_t>(key)] = down; }
    void TapKey(KeyCode key) { tapKeys_.insert(key); }
    void SetPointer(const Vector2& screenPosition) { held_.pointer = screenPosition; }
    void HoldMouse(int button, bool down) { held_.mouseButtons.at(static_cast<size_t>(button)) = down; }
    // Moves the pointer and clicks mouse button 0 for one sample.
    void ClickAt(const Vector2& screenPosition);
    void Scroll(float amount) { pendingScroll_ += amount; }
    void ReleaseAll();

private:
    InputFrame held_;
    std::set<std::string> tapButtons_;
    std::set<KeyCode> tapKeys_;
    bool tapMouse_ = false;
    float pendingScroll_ = 0.0f;
    // Taps delivered in the previous sample, released in this one.
    std::set<std::string> releasingButtons_;
    std::set<KeyCode> releasingKeys_;
};

}  // namespace engine
