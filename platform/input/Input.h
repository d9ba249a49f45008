#pragma once
// The touch-controls kit as the game reads it: named axes and buttons ("Joystick Move X", "Start Task",
// "Jump", ...), keys, the pointer and mouse button 0. Everything is read from the sample taken at the start
// of the frame. On-screen controls feed virtual axes and buttons that join the next sample.
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/InputFrame.h"
#include "platform/input/ScriptedInput.h"

namespace engine {

class InputSystem : public IEngineSystem {
public:
    void OnFrameStart() override;
    // The system owns its backend and starts on the null one, a script that holds nothing until told (headless
    // runs and tests drive it); a window puts its devices in at start-up. Null puts a fresh script back.
    void SetBackend(std::unique_ptr<IInputBackend> backend);
    IInputBackend& backend() const { return *backend_; }

    InputFrame current, previous;
    InputFrame virtualHeld;             // held by on-screen controls
    std::set<std::string> virtualTaps;  // pressed by on-screen controls for one sample

private:
    std::unique_ptr<IInputBackend> backend_ = std::make_unique<ScriptedInput>();
};

class Input {
public:
    static InputSystem& System();  // created on first use

    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float mouseScrollDelta();
    static int touchCount();
    static const std::vector<TouchPoint>& touches();
    static bool touchUsed();

    // On-screen controls (the touch-controls kit's virtual inputs).
    static void SetVirtualAxis(const std::string& name, float value);
    static void SetVirtualButton(const std::string& name, bool down);
    static void TapVirtualButton(const std::string& name);
};

}  // namespace engine
