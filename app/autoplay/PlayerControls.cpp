/*
 * Turns the player's intentions into scripted input for one frame. BeginFrame must come before the
 * other calls, because it releases the axes and sets the frame and time that presses are measured
 * against. Clicks, keys and named buttons share one pacing gate, while stick and look pass through
 * freely.
 */
#include "app/autoplay/PlayerControls.h"

#include "app/autoplay/UiProbe.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Selectable.h"

namespace {
constexpr const char* kMoveX = "Joystick Move X";
constexpr const char* kMoveY = "Joystick Move Y";
constexpr const char* kLookX = "Mouse X";
constexpr const char* kLookY = "Mouse Y";
}  // namespace

void PlayerControls::BeginFrame(int64_t frame, double now) {
    frame_ = frame;
    now_ = now;
    input_.SetAxis(kMoveX, 0.0f);
    input_.SetAxis(kMoveY, 0.0f);
    input_.SetAxis(kLookX, 0.0f);
    input_.SetAxis(kLookY, 0.0f);
}

void PlayerControls::Move(const engine::Vector2& stick) {
    input_.SetAxis(kMoveX, stick.x);
    input_.SetAxis(kMoveY, stick.y);
}

void PlayerControls::Look(float x, float y) {
    input_.SetAxis(kLookX, x);
    input_.SetAxis(kLookY, y);
}

bool PlayerControls::ready() const {
    // Both gaps must have passed: after a press at frame 10 and time 1.0, the next can go out from
    // frame 13, provided the clock shows at least 1.25.
    return frame_ - lastPressFrame_ >= kFramesBetweenPresses && now_ - lastPressTime_ >= kSecondsBetweenPresses;
}

void PlayerControls::Pressed() {
    lastPressFrame_ = frame_;
    lastPressTime_ = now_;
    ++presses_;
}

bool PlayerControls::ClickAt(const engine::Vector2& screenPoint) {
    if (!ready()) return false;
    input_.ClickAt(screenPoint);
    Pressed();
    return true;
}

bool PlayerControls::Click(const engine::Selectable* widget) {
    if (!ready() || !UiProbe::Clickable(widget)) return false;
    // ClickAt records the press, so it must not be recorded here as well.
    return ClickAt(UiProbe::ScreenPoint(widget));
}

bool PlayerControls::PressAction() {
    if (!ready()) return false;
    input_.TapKey(engine::KeyCode::Return);
    Pressed();
    return true;
}

bool PlayerControls::TapButton(const std::string& name) {
    if (!ready()) return false;
    input_.TapButton(name);
    Pressed();
    return true;
}
