#pragma once
// The touch-controls kit on SDL2's devices. The window hands every SDL event to HandleEvent; Sample then
// turns what happened since the last frame into the frame's input:
//
//   W A S D / arrows      "Joystick Move X" / "Joystick Move Y" (and the arrow keys' own key codes)
//   mouse motion          "Mouse X" / "Mouse Y" while the pointer is captured, or while the right button
//                         is held
//   mouse wheel           "Mouse ScrollWheel" (0.1 a notch) and the scroll delta
//   Return, keypad Enter  KeyCode::Return, the action key
//   Space / C / T or F    "Jump" / "Crouch" / "Start Task" (plus their key codes)
//   fingers               touches; the pointer follows the first finger and `touchUsed` is set
//   game controllers      left stick moves, right stick looks, A the action key, B "Crouch",
//                         X "Start Task", Y "Jump", shoulders scroll, Start Escape
//
// A press and release between two frames still reads as down for one frame. Screen points are pixels of
// the drawable from the lower-left corner (SDL counts from the top), as the pointer event system expects;
// while captured the pointer rests on the screen centre, where the crosshair is.
//
// A ScriptedInput may be attached: its sample is merged on top, so tests and the autoplay player drive the
// windowed game through the same names as a person.
#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/input/InputFrame.h"
#include "platform/input/ScriptedInput.h"

namespace engine {

// The kit's key for an SDL key symbol; KeyCode::None for keys the game has no name for.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

class SdlInputBackend : public IInputBackend {
public:
    static constexpr float kMouseAxisPerPixel = 0.1f;
    static constexpr float kScrollAxisPerNotch = 0.1f;
    static constexpr float kStickLookPerFrame = 2.0f;
    static constexpr float kStickDeadZone = 0.18f;

    SdlInputBackend();
    ~SdlInputBackend() override;

    void HandleEvent(const SDL_Event& event);
    void Sample(InputFrame& frame) override;

    // The drawable's size in pixels and the window's in SDL's coordinates (they differ on high-DPI screens).
    void SetViewSize(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);

    // Pointer capture: relative mouse motion drives the look axes and the cursor hides. A left click on the
    // window captures when `filter` (given the click's screen point) allows it; Escape or losing focus
    // releases.
    void SetCaptureFilter(std::function<bool(const Vector2&)> filter) { captureFilter_ = std::move(filter); }
    void SetCaptured(bool captured);

    // Keys held by on-screen controls (the action button presses Return).
    void SetVirtualKey(KeyCode key, bool down);

    void SetScript(std::shared_ptr<ScriptedInput> script) { script_ = std::move(script); }
    ScriptedInput* script() const { return script_.get(); }

private:
    struct Finger {
        Vector2 position{0};
        bool began = true, moved = false, ended = false;
    };
    Vector2 ToScreen(float windowX, float windowY) const;
    void Latch(KeyCode key, bool down);

    std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> pressedSince_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> virtualKeys_{};
    std::array<bool, 3> mouseHeld_{}, mousePressedSince_{};
    Vector2 pointer_{0};
    Vector2 mouseMotion_{0};
    float wheel_ = 0;
    std::map<int64_t, Finger> fingers_;
    bool touchUsed_ = false;
    bool captured_ = false;
    std::function<bool(const Vector2&)> captureFilter_;
    int drawableWidth_ = 1280, drawableHeight_ = 720, windowWidth_ = 1280, windowHeight_ = 720;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::set<std::string> padButtonsSince_;
    std::shared_ptr<ScriptedInput> script_;
};

}  // namespace engine
