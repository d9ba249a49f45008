#pragma once
// Application is what the game knows about itself and asks of the host: its identifier, version and product
// name (fixed at build time from the CMake cache: CLASSDAY_APP_ID, the project version,
// CLASSDAY_PRODUCT_NAME), the platform it runs on, a quit request the frame loop honours, the target frame
// rate the frame loop paces to, and opening an address in the browser or a store app.
//
// OpenURL checks every address against UrlPolicy and hands only allowed ones to the installed UrlOpener.
// The opener at start-up records instead of opening, so nothing below the windowed app can start a browser;
// the windowed app installs a SystemUrlOpener.
//
// State is process-wide and meant for the main thread; the quit flag may be read from any thread.
#include <memory>
#include <optional>

#include <string>
#include <string_view>
#include "platform/engine/Event.h"

namespace engine {

class UrlOpener;

// Numbered like the engine vocabulary the kit was written against, so logs and settings read the same.
enum class RuntimePlatform {
    OSXPlayer = 1,
    WindowsPlayer = 2,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    WebGLPlayer = 17,
};

const char* RuntimePlatformName(RuntimePlatform platform);

class Application {
public:
    static const std::string& identifier();
    static const std::string& version();
    static const std::string& productName();

    // The platform compiled for, unless an override is set (the kit can then run its store-specific paths,
    // e.g. as Android, on the desktop). nullopt clears the override.
    static RuntimePlatform platform();
    static void SetPlatformOverride(std::optional<RuntimePlatform> platform);

    // Asks the frame loop to end after the current frame. Nothing is torn down here.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    // Frames per second the frame loop aims for; -1 (the default, and what any value <= 0 becomes) means
    // the platform's own pace.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // False, with a log line, for a refused address or an opener that failed.
    static bool OpenURL(std::string_view url);
    // nullptr goes back to the recording opener of start-up.
    static void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
    static std::shared_ptr<UrlOpener> urlOpener();

    // The host's pause and resume (the window losing and regaining focus, a phone sending the game to the
    // background). Run-wide services that must stop their SDKs listen here.
    static engine::Event<bool>& applicationPause();
    static void ReportPause(bool paused);
    static bool paused();

    // Back to the start-up state (no quit request, default frame rate, no platform override, a fresh
    // recording opener). For tests.
    static void Reset();
};

}  // namespace engine
