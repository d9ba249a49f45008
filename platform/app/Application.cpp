/*
 * Answers questions about the running program and passes its requests on to the host. Two separate
 * blocks of state stand behind it: AppState, where a mutex guards the platform override and the
 * opener while the quit flag, exit code and frame rate are atomics, and PauseState, which has no
 * lock. An address goes through UrlPolicy first and reaches the installed opener only if that
 * allows it. Reset restores AppState alone; the pause flag and its listeners stay as they are.
 */
#include "platform/app/Application.h"

#include <atomic>
#include <mutex>

#include "platform/app/RecordingUrlOpener.h"
#include "platform/app/UrlPolicy.h"
#include "platform/engine/Log.h"
#include "platform/engine/PerEngine.h"

#ifndef CLASSDAY_APP_ID
#error "CLASSDAY_APP_ID must be defined by the build"
#endif
#ifndef CLASSDAY_APP_VERSION
#error "CLASSDAY_APP_VERSION must be defined by the build"
#endif
#ifndef CLASSDAY_PRODUCT_NAME
#error "CLASSDAY_PRODUCT_NAME must be defined by the build"
#endif

namespace engine {

namespace {

// IPhonePlayer and WebGLPlayer are never chosen here, so platform() reports them only through an
// override.
constexpr RuntimePlatform kBuildPlatform =
#if defined(__ANDROID__)
    RuntimePlatform::Android;
#elif defined(__APPLE__)
    RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    RuntimePlatform::WindowsPlayer;
#else
    RuntimePlatform::LinuxPlayer;
#endif

// The override and the shared pointer are not atomic, so they are read and replaced under the
// mutex; the three atomics are used without it.
struct AppState {
    std::mutex mutex;
    std::optional<RuntimePlatform> platformOverride;
    std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::atomic<bool> quitRequested{false};
    std::atomic<int> exitCode{0};
    std::atomic<int> targetFrameRate{-1};
};

AppState& State() {
    static PerEngine<AppState> state;
    return *state;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WebGLPlayer:
            return "WebGLPlayer";
    }
    // Reached only by a number cast to the enumeration that matches no case.
    return "Unknown";
}

const std::string& Application::identifier() {
    static const std::string value = CLASSDAY_APP_ID;
    return value;
}

const std::string& Application::version() {
    static const std::string value = CLASSDAY_APP_VERSION;
    return value;
}

const std::string& Application::productName() {
    static const std::string value = CLASSDAY_PRODUCT_NAME;
    return value;
}

RuntimePlatform Application::platform() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.platformOverride.value_or(kBuildPlatform);
}

void Application::SetPlatformOverride(std::optional<RuntimePlatform> platform) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.platformOverride = platform;
}

void Application::Quit(int exitCode) {
    // The code is stored before the flag, so a thread that sees quitRequested() true also sees
    // this exit code or a later one.
    State().exitCode = exitCode;
    State().quitRequested = true;
}

bool Application::quitRequested() {
    return State().quitRequested;
}
int Application::exitCode() {
    return State().exitCode;
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    // 60 stays 60, while 0 and -5 both become -1.
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool Application::OpenURL(std::string_view url) {
    std::string reason;
    if (!UrlPolicy::IsAllowed(url, &reason)) {
        Log::Warning("Application: refusing to open \"" + UrlPolicy::Printable(url) + "\": " + reason);
        return false;
    }
    // This copy keeps the opener alive if SetUrlOpener replaces it meanwhile, and Open runs with
    // the mutex released.
    std::shared_ptr<UrlOpener> opener = urlOpener();
    return opener->Open(std::string(url));
}

void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The stored pointer is never null, which lets OpenURL call it unchecked. The replaced opener
    // may be destroyed here with the mutex held, so its destructor must not call platform() or
    // urlOpener().
    state.opener = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}

std::shared_ptr<UrlOpener> Application::urlOpener() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.opener;
}

void Application::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.platformOverride.reset();
    state.opener = std::make_shared<RecordingUrlOpener>();
    state.quitRequested = false;
    state.exitCode = 0;
    state.targetFrameRate = -1;
}

namespace {
struct PauseState {
    engine::Event<bool> event;
    bool paused = false;
};
PauseState& Pause() {
    static PerEngine<PauseState> state;
    return *state;
}
}  // namespace

engine::Event<bool>& Application::applicationPause() {
    return Pause().event;
}

void Application::ReportPause(bool paused) {
    PauseState& state = Pause();
    // Only changes reach the listeners. The state starts unpaused, so a first report of false
    // fires nothing.
    if (paused == state.paused) return;
    // Set before the event, so a listener that asks paused() gets the new value.
    state.paused = paused;
    state.event.Invoke(paused);
}

bool Application::paused() {
    return Pause().paused;
}

}  // namespace engine
