#pragma once
// PlayerControls is the player's hands: everything the autoplay player does reaches the game through the
// scripted input, as a player's stick, look, keys and taps would. It also paces the hands: a click is a
// press in one frame and a release in the next, so no second click goes out until the first is through,
// and presses of the same control are spaced so the game can answer the first before it sees another.
#include <string>

#include "platform/engine/Math.h"

namespace engine {
class ScriptedInput;
class Selectable;
}  // namespace engine

class PlayerControls {
public:
    static constexpr int kFramesBetweenPresses = 3;
    static constexpr double kSecondsBetweenPresses = 0.25;  // on the game clock (runs at any time scale)

    explicit PlayerControls(engine::ScriptedInput& input) : input_(input) {}

    // Starts a frame: the stick and look are let go unless set again this frame.
    void BeginFrame(int64_t frame, double now);

    void Move(const engine::Vector2& stick);
    void Look(float x, float y);
    // Clicks the widget's centre when it is clickable and the hands are free; true when the click went out.
    bool Click(const engine::Selectable* widget);
    bool ClickAt(const engine::Vector2& screenPoint);
    // The action key (Return): confirms what the crosshair rests on.
    bool PressAction();
    // A named button of the touch controls, pressed for one frame.
    bool TapButton(const std::string& name);
    bool ready() const;

    int presses() const { return presses_; }

private:
    void Pressed();

    engine::ScriptedInput& input_;
    int64_t frame_ = 0;
    double now_ = 0.0;
    int64_t lastPressFrame_ = -1000;
    double lastPressTime_ = -1000.0;
    int presses_ = 0;
};
