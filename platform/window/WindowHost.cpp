/*
 * Opens the window, builds the renderer and input on it, lends them to the engine and then handles
 * events and presentation for each frame. After Install the engine owns the backends, while
 * renderer_, input_ and audio_ remain as plain pointers for talking to them and for recognising
 * them at teardown. Requests are kept as state and served later: screenshotPath_ waits for
 * Present, and touchControlsWanted_ is weighed against the scene's own request at the end of
 * PumpEvents.
 */
#include "platform/window/WindowHost.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenControlsRequest.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/AlertPresenter.h"
#include "platform/window/ApplicationFocus.h"
#include "platform/window/OnScreenControls.h"
#include "platform/window/Screenshot.h"
#include "platform/window/WindowAdPresenter.h"

namespace engine {

// The order matters: SDL video comes before the window, and the window's context before the
// renderer. On a failure the returning host is destroyed, and its destructor undoes whatever had
// been set up by then.
std::unique_ptr<WindowHost> WindowHost::Create(const WindowHostOptions& options, std::string* error) {
    std::unique_ptr<WindowHost> host(new WindowHost());
    host->options_ = options;
    if (std::string why; !SdlLibrary::Get(&why)) {
        if (error) *error = "no video: " + why;
        return nullptr;
    }
    // If SDL video is already running, the host uses it and leaves it running at the end; ownsSdl_
    // is set only when it was started here.
    if (!Sdl().WasInit(SDL_INIT_VIDEO)) {
        // Lets the click that brings the window to the front also arrive as an ordinary mouse
        // click.
        Sdl().SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (Sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            if (error) *error = std::string("no video: ") + Sdl().GetError();
            return nullptr;
        }
        host->ownsSdl_ = true;
    }
    WindowSettings ws = options.window;
    // Only a wide size is turned: 1280 x 720 becomes 720 x 1280, while a size that is already tall
    // stays as given.
    if (options.portrait && ws.width > ws.height) std::swap(ws.width, ws.height);
    host->window_ = GameWindow::Open(ws, error);
    if (!host->window_) return nullptr;

    host->ownedRenderer_ = std::make_unique<GlRenderBackend>(host->window_->gles());
    host->renderer_ = host->ownedRenderer_.get();
    if (!options.fontDirectory.empty()) host->renderer_->AddFontDirectory(options.fontDirectory);
    if (!host->renderer_->Initialize()) {
        if (error) *error = "the OpenGL renderer cannot start (see the log)";
        host->renderer_ = nullptr;
        host->ownedRenderer_.reset();
        return nullptr;
    }

    Screen::SetOrientation(options.portrait ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft);
    host->ownedInput_ = std::make_unique<SdlInputBackend>();
    host->input_ = host->ownedInput_.get();
    host->script_ = std::make_shared<ScriptedInput>();
    host->input_->SetScript(host->script_);
    // The filter holds a plain pointer to the host, so the input backend must not ask it anything
    // once the host is gone; the destructor takes that backend out of the engine.
    WindowHost* raw = host.get();
    // A click into the 3D view (nothing of the interface under it) captures the pointer for looking.
    host->input_->SetCaptureFilter([raw](const Vector2& p) {
        // While the touch controls show, the pointer stays free to press them.
        if (raw->touchControlsShown()) return false;
        std::vector<RaycastResult> hits;
        EventSystem::current()->RaycastAll(p, hits);
        return hits.empty();
    });
    // Needs both window_ and input_, so it comes after the input backend is made.
    host->UpdateScreenSize();

    host->touchControlsWanted_ = options.touchControls;
    int w = 0, h = 0;
    host->window_->DrawableSize(w, h);
    Log::Info("WindowHost: window " + std::to_string(w) + " x " + std::to_string(h) +
              (host->window_->gles() ? " (OpenGL ES)" : " (OpenGL)"));
    return host;
}

void WindowHost::Install() {
    RenderWorld::Current().SetBackend(std::move(ownedRenderer_));
    Input::System().SetBackend(std::move(ownedInput_));
    Sdk::SetAdPresenter(std::make_shared<WindowAdPresenter>());
    ShareSheet::SetClipboard([](const std::string& text) { Sdl().SetClipboardText(text.c_str()); });
    if (options_.audio) {
        auto audio = std::make_unique<SdlAudioBackend>();
        SdlAudioBackend* audioRaw = audio.get();
        // When the device is refused, audio_ stays null and SetPaused leaves sound alone.
        if (AudioSystem::Get().SetBackend(std::move(audio))) {
            audio_ = audioRaw;
        } else {
            Log::Warning("WindowHost: no sound device; playing silently");
        }
    }
}

WindowHost::~WindowHost() {
    // Each backend is taken out only if it is still the one in use, so one installed later by
    // someone else stays in place.
    if (Engine::HasCurrent()) {
        if (renderer_ && &RenderWorld::Current().backend() == renderer_) RenderWorld::Current().SetBackend(nullptr);
        if (input_ && &Input::System().backend() == input_) Input::System().SetBackend(nullptr);
        if (audio_ && &AudioSystem::Get().backend() == audio_) AudioSystem::Get().SetBackend(nullptr);
    }
    audio_ = nullptr;
    input_ = nullptr;
    renderer_ = nullptr;
    // These still hold something only when Install was never called.
    ownedInput_.reset();
    ownedRenderer_.reset();  // while the context still exists
    window_.reset();
    if (ownsSdl_) Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// Drawable size is in pixels and window size in the desktop's units, and they can differ on a
// high-density display, such as 2560 x 1440 against 1280 x 720. Screen gets pixels; the input gets
// both. A zero drawable size leaves Screen at its last value.
void WindowHost::UpdateScreenSize() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window_->DrawableSize(dw, dh);
    window_->WindowSize(ww, wh);
    if (dw > 0 && dh > 0) Screen::SetSize(dw, dh);
    input_->SetViewSize(dw, dh, ww, wh);
}

void WindowHost::SetPaused(bool paused) {
    // Minimising can bring both a minimise and a focus event; only the first one pauses and logs.
    if (paused == paused_) return;
    paused_ = paused;
    if (audio_ && &AudioSystem::Get().backend() == audio_) audio_->SetPaused(paused);
    Log::Info(paused ? "WindowHost: in the background; paused" : "WindowHost: back in front; resumed");
    ApplicationFocus::SetPaused(paused);
}

void WindowHost::PumpEvents() {
    SDL_Event e;
    while (Sdl().PollEvent(&e)) {
        // The input sees every event first, including the keys the window acts on below.
        input_->HandleEvent(e);
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit(0);
                break;
            case SDL_KEYDOWN:
                // Without this, holding F11 would keep flipping between fullscreen and window.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) window_->SetFullscreen(!window_->fullscreen());
                // A screenshot already waiting keeps its path, so F12 cannot redirect one asked
                // for through RequestScreenshot.
                if (e.key.keysym.sym == SDLK_F12 && screenshotPath_.empty())
                    screenshotPath_ =
                        Screenshot::NextPath(options_.screenshotFolder.empty() ? "." : options_.screenshotFolder);
                break;
            case SDL_FINGERDOWN:
                // Only notes the wish; the controls appear after the loop, if the scene asks for
                // them.
                touchControlsWanted_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateScreenSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // The option governs pausing only. Resuming is always attempted and does
                        // nothing when not paused.
                        if (options_.pauseOnFocusLoss) SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    // One set of touch controls, and only while the scene has the player moving about (not in menus).
    const bool show = touchControlsWanted_ && OnScreenControlsRequest::AnyActive();
    if (show != touchControlsShown()) SetTouchControlsVisible(show);
    // The native alerts are drawn by the window's own dialog, made once the first scene is there.
    if (!alerts_ && SceneManager::GetActiveScene()) alerts_ = AlertPresenter::Create()->gameObject();
}

void WindowHost::WaitForEvents(double seconds) {
    // With a null event SDL leaves the event in the queue for PumpEvents. The wait is at least 1
    // ms, so 0.0004 s does not become 0.
    Sdl().WaitEventTimeout(nullptr, std::max(1, static_cast<int>(seconds * 1000.0)));
}

void WindowHost::ShowTouchControls(bool shown) {
    touchControlsWanted_ = shown;
    SetTouchControlsVisible(shown && OnScreenControlsRequest::AnyActive());
}

void WindowHost::SetTouchControlsVisible(bool shown) {
    // The controls are built the first time they are shown; after that they are only switched on
    // and off.
    if (shown && !touchControls_) {
        // The devices the engine uses at the time: the controls may outlive this host's.
        touchControls_ = OnScreenControls::Create([](KeyCode key, bool down) {
            // With another kind of input backend in place the cast gives null and the key is
            // dropped.
            if (auto* in = dynamic_cast<SdlInputBackend*>(&Input::System().backend())) in->SetVirtualKey(key, down);
        });
        input_->SetCaptured(false);
    }
    if (GameObject* go = touchControls_.get()) go->SetActive(shown);
}

bool WindowHost::touchControlsShown() const {
    GameObject* go = touchControls_.get();
    return go && go->activeSelf();
}

void WindowHost::RequestScreenshot(const std::string& path, std::function<void(bool)> done) {
    // A path that is not empty is what marks a screenshot as pending.
    screenshotPath_ = path;
    screenshotDone_ = std::move(done);
}

void WindowHost::TakeScreenshot() {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    // If the pixels cannot be read, nothing is written and ok is false.
    bool ok = window_->ReadPixels(pixels, w, h) && Screenshot::WritePng(screenshotPath_, w, h, pixels);
    if (!ok) Log::Error("WindowHost: screenshot " + screenshotPath_ + " failed");
    // The path and the callback are both cleared before done runs, so done may request another
    // screenshot for a later frame.
    screenshotPath_.clear();
    if (auto done = std::move(screenshotDone_)) {
        screenshotDone_ = nullptr;
        done(ok);
    }
}

void WindowHost::Present() {
    // Must come before the swap, after which OpenGL no longer guarantees the back buffer's
    // contents.
    if (!screenshotPath_.empty()) TakeScreenshot();
    window_->Swap();
}

}  // namespace engine
