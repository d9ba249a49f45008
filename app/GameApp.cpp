#include "app/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <random>
#include <thread>

#include "app/DemoScene.h"
#include "app/FrameStats.h"
#include "app/StageShots.h"
#include "app/autoplay/AutoplayPlayer.h"
#include "game/scenes/StartupScenes.h"
#include "game/scenes/GameScenes.h"
#include "game/simulation/ValidateGameData.h"
#include "platform/app/Application.h"
#include "platform/app/QualitySettings.h"
#include "platform/app/Screen.h"
#include "platform/app/SystemUrlOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/input/Input.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/storage/DataFolder.h"
#include "platform/window/FramePacer.h"
#include "platform/window/WindowHost.h"

namespace {
constexpr const char* kEmptyScene = "Empty";

std::string ResourceRoot() {
    if (const char* env = std::getenv("CLASSDAY_RESOURCES")) return env;
    return CLASSDAY_RESOURCE_DIR;
}

// What the build makes (the game's sounds) lies beside the build tree's other outputs; an override of the
// resources folder brings its own.
std::string GeneratedResourceRoot() {
    if (const char* env = std::getenv("CLASSDAY_RESOURCES")) return env;
    return CLASSDAY_GENERATED_RESOURCE_DIR;
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ProcessCpuSeconds() {
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
double ThreadCpuSeconds() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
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
    if (GeneratedResourceRoot() != ResourceRoot()) Resources::AddRoot(GeneratedResourceRoot());
    if (options_.validateData) return ValidateGameData(std::cout);

    bool mustHaveWindow = false;
    std::unique_ptr<WindowHost> window = OpenWindow(mustHaveWindow);
    if (!window && mustHaveWindow) return 3;
    const bool headless = !window;

    EngineConfig config;
    uint64_t seed = options_.seedGiven ? options_.seed : std::random_device{}();
    config.seed = seed;
    options_.autoplayOptions.seed = seed;
    if (headless) config.clock = std::make_unique<VirtualClock>();
    int code = 2;
    {
        Engine engine(std::move(config));
        Log::Info("seed " + std::to_string(seed));
        // The one place backends are chosen: a window puts its devices in; a headless run keeps the engine's
        // null ones (no drawing, a script for input, silent audio).
        if (window) {
            window->Install();
            Application::SetUrlOpener(std::make_shared<SystemUrlOpener>());
        }
        if (!options_.quality.empty()) ApplyQualityOption();
        RegisterScenes();
        std::string first = !options_.scene.empty() ? options_.scene
                            : engine::SceneManager::IsRegistered(startup::kSplashScene) ? startup::kSplashScene
                                                                                         : kEmptyScene;
        engine::SceneManager::activeSceneChanged().Add(&engine, 0, [](engine::SceneInfo, engine::SceneInfo next) {
            engine::Log::Info("scene " + next.name);
        });
        if (engine.LoadSceneImmediately(first)) code = window ? RunWindowed(engine, *window) : RunHeadless(engine);
        // The renderer's OpenGL objects go while the context is still there.
        window.reset();
    }
    Log::RemoveSink(console);
    if (file) Log::RemoveSink(file);
    return code;
}

std::unique_ptr<engine::WindowHost> GameApp::OpenWindow(bool& mustHaveWindow) {
    using namespace engine;
    mustHaveWindow = !options_.screenshot.empty() || !options_.stageShots.empty();
    if (options_.headless) {
        if (mustHaveWindow) Log::Warning("--screenshot needs a window; ignored with --headless");
        mustHaveWindow = false;
        return nullptr;
    }
    WindowHostOptions w;
    w.window.width = options_.windowWidth;
    w.window.height = options_.windowHeight;
    w.window.fullscreen = options_.fullscreen;
    w.portrait = options_.portrait;
    w.touchControls = options_.touchControls;
    w.audio = !options_.noAudio;
    // A run that takes a picture for a test must not stop when the test's display takes the focus away.
    w.pauseOnFocusLoss = options_.screenshot.empty() && options_.stageShots.empty();
    w.fontDirectory = ResourceRoot() + "/fonts";
    w.screenshotFolder = DataFolder::PathFor("Screenshots");
    std::string error;
    std::unique_ptr<WindowHost> host = WindowHost::Create(w, &error);
    if (!host) {
        if (mustHaveWindow)
            Log::Error("cannot open a window for the screenshot: " + error);
        else
            Log::Warning("cannot open a window (" + error + "); running headless");
    }
    return host;
}

void GameApp::ApplyQualityOption() {
    using namespace engine;
    const auto names = QualitySettings::names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == options_.quality || std::to_string(i) == options_.quality) {
            QualitySettings::SetQualityLevel(static_cast<int>(i));
            return;
        }
    }
    Log::Warning("--quality: no level '" + options_.quality + "'; keeping " + QualitySettings::currentLevelName());
}

void GameApp::RegisterScenes() {
    engine::SceneManager::RegisterScene(kEmptyScene, [](engine::Scene&) {});
    RegisterGameScenes();
    RegisterDemoScene();
}

int GameApp::RunHeadless(engine::Engine& engine) {
    using namespace engine;
    VirtualClock* vclock = engine.virtualClock();
    std::unique_ptr<AutoplayPlayer> autoplay;
    if (options_.autoplay && !(autoplay = AutoplayPlayer::OnScriptedInput(options_.autoplayOptions))) return 2;
    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        if (autoplay && !autoplay->Step(engine)) break;
        if (vclock) vclock->Advance(options_.dtSeconds);
        engine.Frame();
        if (Application::quitRequested()) break;
        if (options_.frames < 0 && SceneManager::GetActiveScene()->name() == kEmptyScene) break;
    }
    if (autoplay) return autoplay->Finish();
    return Application::quitRequested() ? Application::exitCode() : 0;
}

void GameApp::TakeStageShot(StageShots& shots, engine::WindowHost& window, const AutoplayPlayer* autoplay, double now) {
    using namespace engine;
    std::vector<std::string> stages;
    if (Scene* scene = SceneManager::GetActiveScene()) stages.push_back(scene->name());
    if (autoplay) stages.push_back(autoplay->stage());
    std::optional<StageShots::Request> due = shots.Observe(stages, now);
    if (!due) return;
    window.RequestScreenshot(due->file, [&shots, due = *due](bool ok) {
        shots.Saved(ok);
        if (ok) Log::Info("screenshot at stage " + due.stage + ": " + due.file);
        if (shots.done()) Application::Quit(shots.failed() ? 3 : 0);
    });
}

int GameApp::RunWindowed(engine::Engine& engine, engine::WindowHost& window) {
    using namespace engine;
    FramePacer pacer(Seconds, [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); });
    FrameStats stats;
    const double start = Seconds();
    double lastReport = start;
    bool screenshotAsked = false;
    int screenshotCode = 0;
    std::vector<bool> clicked(options_.clicks.size(), false);
    std::unique_ptr<AutoplayPlayer> autoplay;
    if (options_.autoplay) autoplay = std::make_unique<AutoplayPlayer>(options_.autoplayOptions, window.script());
    StageShots stageShots;
    for (const StageShots::Request& r : options_.stageShots) stageShots.Add(r);

    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        window.PumpEvents();
        if (Application::quitRequested()) break;
        if (window.paused()) {
            window.WaitForEvents(0.1);
            pacer.Reset();
            continue;
        }
        const double now = Seconds() - start;
        for (size_t i = 0; i < options_.clicks.size(); ++i) {
            const AppOptions::Click& c = options_.clicks[i];
            if (clicked[i] || now < c.atSeconds) continue;
            clicked[i] = true;
            window.script().ClickAt({c.x + 0.5f, static_cast<float>(Screen::height()) - c.y - 0.5f});
        }
        if (!options_.screenshot.empty() && !screenshotAsked && now >= options_.screenshotAfterSeconds) {
            screenshotAsked = true;
            window.RequestScreenshot(options_.screenshot, [&screenshotCode](bool ok) {
                screenshotCode = ok ? 0 : 3;
                Application::Quit(screenshotCode);
            });
        }

        if (autoplay && !autoplay->Step(engine)) break;
        if (!stageShots.empty()) TakeStageShot(stageShots, window, autoplay.get(), now);
        const double cpu0 = ProcessCpuSeconds(), thread0 = ThreadCpuSeconds();
        engine.Frame();
        const double thread1 = ThreadCpuSeconds();
        window.Present();
        const double cpu2 = ProcessCpuSeconds(), t2 = Seconds();
        const auto& drawn = window.renderer().lastFrame();
        const double simulation = (thread1 - thread0) - drawn.threadCpuSeconds;
        stats.Add(simulation, (cpu2 - cpu0) - simulation, drawn.drawCalls, drawn.triangles);
        if (options_.frameStats && t2 - lastReport >= FrameStats::kReportSeconds) {
            Log::Info("frame stats: " + stats.TakeReport(t2 - lastReport));
            lastReport = t2;
        }
        if (Application::quitRequested()) break;
        if (!options_.noFrameCap) pacer.Wait(Application::targetFrameRate());
    }
    if (options_.frameStats) Log::Info("frame stats, whole run: " + stats.TotalReport(Seconds() - start));
    if (!stageShots.empty()) {
        if (stageShots.done()) return stageShots.failed() ? 3 : 0;  // the pictures, not the days, were the goal
        Log::Error("--screenshot-at: the run ended before reaching " + stageShots.Pending());
        if (autoplay) autoplay->Finish();
        return 3;
    }
    if (autoplay) return autoplay->Finish();
    if (screenshotAsked && screenshotCode != 0) return screenshotCode;
    return Application::quitRequested() ? Application::exitCode() : 0;
}
