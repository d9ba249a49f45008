#pragma once
// The windowed platform of one run: the SDL window with its OpenGL context, and the real backends behind
// the engine's models — the OpenGL renderer, SDL's keyboard, mouse, touch and game controllers, and an SDL
// audio device (the null device when none opens). The frame loop calls PumpEvents before each engine frame
// and Present after it.
//
// The host also keeps the window's own keys (F11 fullscreen, F12 screenshot), follows resizes into Screen,
// reports focus loss as a pause (ApplicationFocus), captures the pointer for looking around when the player
// clicks into the 3D view, and shows the on-screen touch controls once a finger is used or when asked to.
// It draws what the native services and the ad network show: alerts (AlertPresenter) and the local ad
// network's banner and full-screen test ads (WindowAdPresenter).
//
// Create it before the engine (a failure then leaves the run free to go headless), Install it once the
// engine runs, and destroy it before the engine: it takes its backends out again while the OpenGL context
// still exists.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/input/ScriptedInput.h"
#include "platform/window/GameWindow.h"

namespace engine {

class GlRenderBackend;
class SdlAudioBackend;
class SdlInputBackend;
class GameObject;
class AlertPresenter;

struct WindowHostOptions {
    WindowSettings window;
    bool portrait = false;       // a tall window, and Screen reports portrait
    bool touchControls = false;  // show the on-screen controls from the start
    bool pauseOnFocusLoss = true;
    bool audio = true;
    std::string fontDirectory;     // searched before the system fonts
    std::string screenshotFolder;  // where F12 saves
};

class WindowHost {
public:
    // Null, with the reason in `error`, when no window can be opened (no display, no OpenGL 3.3).
    static std::unique_ptr<WindowHost> Create(const WindowHostOptions& options, std::string* error);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Puts the backends into the running engine: the renderer, the input devices (with the script on top)
    // and, when asked for, the sound device.
    void Install();

    // Takes the window's events: input, resizes, focus, the window's keys, the close button (which asks the
    // application to quit).
    void PumpEvents();
    // Waits for window events at most `seconds` (while paused, so the loop does not spin).
    void WaitForEvents(double seconds);
    bool paused() const { return paused_; }

    // Shows the frame the engine just rendered, saving it first if a screenshot was asked for.
    void Present();
    // Saves the next presented frame to `path`; `done` is told whether it was written.
    void RequestScreenshot(const std::string& path, std::function<void(bool)> done = {});

    // Merged on top of the devices: tests and the autoplay player drive the window through it.
    ScriptedInput& script() { return *script_; }
    // Whether touch controls are in use; they show while the scene requests them (OnScreenControlsRequest).
    void ShowTouchControls(bool shown);
    bool touchControlsShown() const;

    GlRenderBackend& renderer() { return *renderer_; }
    GameWindow& window() { return *window_; }
    SdlInputBackend& input() { return *input_; }

private:
    WindowHost() = default;
    void UpdateScreenSize();
    void SetPaused(bool paused);
    void TakeScreenshot();
    void SetTouchControlsVisible(bool shown);

    WindowHostOptions options_;
    bool ownsSdl_ = false;
    std::unique_ptr<GameWindow> window_;
    // Owned here until Install hands them to the engine, which owns them from then on.
    std::unique_ptr<GlRenderBackend> ownedRenderer_;
    std::unique_ptr<SdlInputBackend> ownedInput_;
    GlRenderBackend* renderer_ = nullptr;
    SdlInputBackend* input_ = nullptr;
    std::shared_ptr<ScriptedInput> script_;
    SdlAudioBackend* audio_ = nullptr;  // owned by the audio system
    bool paused_ = false;
    Ref<GameObject> touchControls_;
    Ref<GameObject> alerts_;
    bool touchControlsWanted_ = false;
    std::string screenshotPath_;
    std::function<void(bool)> screenshotDone_;
};

}  // namespace engine
