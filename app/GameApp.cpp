#include "app/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <random>

#include "platform/app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/storage/DataFolder.h"

namespace {
constexpr const char* kEmptyScene = "Empty";

std::string ResourceRoot() {
    if (const char* env = std::getenv("CLASSDAY_RESOURCES")) return env;
    return CLASSDAY_RESOURCE_DIR;
}
}  // namespace

int GameApp::Run() {
    using namespace engine;
    auto console = std::make_shared<ConsoleSink>();
    Log::AddSink(console);
    if (options_.quiet) Log::SetMinLevel(LogLevel::Warning);
    std::shared_ptr<FileSink> file;
    if (!options_.logFile.empty()) {
        file = std::make_shared<FileSink>(options_.logFile);
        if (!file->ok()) {
            Log::Error("cannot open log file " + options_.logFile);
            return 2;
        }
        Log::AddSink(file);
    }
    for (auto& s : options_.settings) Settings::SetFromAssignment(s);
    if (!options_.dataDir.empty()) DataFolder::SetOverride(options_.dataDir);
    Resources::AddRoot(ResourceRoot());

    bool headless = options_.headless;
    if (!headless) {
        // The window arrives with the renderer; until then every run is headless.
        Log::Info("no window backend in this build; running headless");
        headless = true;
    }

    EngineConfig config;
    uint64_t seed = options_.seedGiven ? options_.seed : std::random_device{}();
    config.seed = seed;
    if (headless) config.clock = std::make_unique<VirtualClock>();
    Engine engine(std::move(config));
    Log::Info("seed " + std::to_string(seed));
    if (headless) Input::System().SetBackend(std::make_shared<ScriptedInput>());

    SceneManager::RegisterScene(kEmptyScene, [](Scene&) {});
    std::string first = options_.scene.empty() ? kEmptyScene : options_.scene;
    if (!engine.LoadSceneImmediately(first)) return 2;

    VirtualClock* vclock = engine.virtualClock();
    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        if (vclock) vclock->Advance(options_.dtSeconds);
        engine.Frame();
        if (Application::quitRequested()) break;
        if (headless && options_.frames < 0 && SceneManager::GetActiveScene()->name() == kEmptyScene) break;
    }
    int code = Application::quitRequested() ? Application::exitCode() : 0;
    Log::RemoveSink(console);
    if (file) Log::RemoveSink(file);
    return code;
}
