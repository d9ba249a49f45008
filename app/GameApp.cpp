/*
 * Runs one session of the game from its options to the process exit code. Run prepares logging, a
 * possible replay, settings and resources, then tries to open a window; whether it got one decides
 * the clock, the devices and which of the two frame loops runs. Both loops step the autoplay
 * player before the engine's frame and let the recorder bracket that frame, so a recording and its
 * replay see the same order. Exit codes set here are 2 for failed preparation or recording, 3 for
 * a needed window or picture that failed, and 4 for an unfinished interface script.
 */
#include "app/GameApp.h"
#include "app/ResourceLocation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "app/DemoScene.h"
#include "app/FrameStats.h"
#include "app/RunRecorder.h"
#include "app/StageShots.h"
#include "app/UiScript.h"
#include "app/autoplay/AutoplayPlayer.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/StartupScenes.h"
#include "game/simulation/ValidateGameData.h"
#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/app/QualitySettings.h"
#include "platform/app/Screen.h"
#include "platform/app/SystemUrlOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LandingLog.h"
#include "platform/engine/Log.h"
#include "platform/engine/RecordingClock.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TapeClock.h"
#include "platform/input/Input.h"
#include "platform/input/ReplayInput.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/sdk/HeadlessAdPresenter.h"
#include "platform/storage/DataFolder.h"
#include "platform/window/FramePacer.h"
#include "platform/window/WindowHost.h"

namespace {
// Serves as the last choice for a first scene, and also as a stop signal: a headless run without a
// frame limit ends when this scene is active.
constexpr const char* kEmptyScene = "Empty";

// Looked up once and then kept, so all callers get the same folder for the whole run.
std::string ResourceRoot() {
    static const std::string root = ResourceLocation::Root();
    return root;
}

// A build tree keeps what the build makes (the game's sounds) apart from the committed resources; an installed
// game or an override of the resources folder has both in the one folder.
std::optional<std::string> GeneratedResourceRoot() {
    if (ResourceRoot() != CLASSDAY_RESOURCE_DIR) return std::nullopt;
    return std::string(CLASSDAY_GENERATED_RESOURCE_DIR);
}

// A steady clock with no fixed starting point: only differences between two readings mean
// anything, and changes to the system time do not disturb them.
double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds(clockid_t clock) {
    // `t` starts at zero, so a clock that cannot be read counts as 0 seconds.
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
// Covers all threads of the process, while ThreadCpuSeconds covers only the caller's; RunWindowed
// needs both to split a frame's cost.
double ProcessCpuSeconds() {
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
double ThreadCpuSeconds() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}
}  // namespace

int GameApp::Run() {
    using namespace engine;
    // The console is the player's: their own lines (the autoplay's days, asked-for figures) and errors; the
    // rest of the log goes to --log-file, or to the console as well with --verbose.
    auto console = std::make_shared<ConsoleSink>(options_.verbose ? LogLevel::Debug : LogLevel::Error);
    Log::AddSink(console);
    // Set on the log as a whole and not on one sink, so it thins out the log file as well.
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
    // Comes after the sinks so its errors are seen, and before the options are used, because it
    // replaces the settings, seed, scene and more with the recorded ones.
    if (!options_.replayPath.empty() && !LoadReplay()) return 2;
    for (auto& s : options_.settings) Settings::SetFromAssignment(s);
    if (!options_.dataDir.empty()) DataFolder::SetOverride(options_.dataDir);
    Resources::AddRoot(ResourceRoot());
    if (const std::optional<std::string> generated = GeneratedResourceRoot()) Resources::AddRoot(*generated);
    Log::Info("resources " + ResourceRoot());
    // The kit reads its project files next to the resources; an installed game has them nowhere else.
    if (!Settings::Has(OrvikInteractive::Shared::SharedUtils::kApplicationDataPathSetting)) {
        // Only when still missing, so a value given with --set, applied above, wins.
        Settings::Set(OrvikInteractive::Shared::SharedUtils::kApplicationDataPathSetting, ResourceRoot());
    }
    // Ends here, before a window or an engine is created.
    if (options_.validateData) return ValidateGameData(std::cout);

    bool mustHaveWindow = false;
    // From here on the window itself, not the --headless flag, says which kind of run this is: if
    // it cannot be opened, the run goes on headless unless a picture or an interface script needs
    // it.
    std::unique_ptr<WindowHost> window = OpenWindow(mustHaveWindow);
    if (!window && mustHaveWindow) return 3;
    const bool headless = !window;

    EngineConfig config;
    // seedGiven is tested and not the value, because 0 is a seed like any other.
    uint64_t seed = options_.seedGiven ? options_.seed : std::random_device{}();
    config.seed = seed;
    // Kept here for the autoplay player, and for RecordingHeader, which must store the seed really
    // used.
    options_.autoplayOptions.seed = seed;
    if (replay_) {
        config.clock = std::make_unique<TapeClock>(replay_->clockReadings);
    } else if (headless) {
        auto clock = std::make_unique<VirtualClock>();
        // The engine's configuration takes ownership of the clock; this plain pointer is kept so
        // that RunHeadless can advance it, and it must not be used once the engine is gone. It
        // stays null for a replay, whose time comes from the recorded readings.
        virtualClock_ = clock.get();
        config.clock = std::move(clock);
    }
    // A replay keeps the timing of its recording: lockstep as recorded, or a real-time run's landings.
    config.lockstep = replay_ ? replay_->lockstep : headless && !options_.realtimeWorkers;
    RecordingClock* recordingClock = nullptr;
    if (!options_.recordPath.empty()) {
        // Wraps whichever clock was chosen above. A windowed run has chosen none, so the system
        // clock is named here explicitly.
        auto clock =
            std::make_unique<RecordingClock>(config.clock ? std::move(config.clock) : std::make_unique<SystemClock>());
        recordingClock = clock.get();
        config.clock = std::move(clock);
    }
    // Copied out because the configuration is moved into the engine next.
    const bool lockstep = config.lockstep;
    // Stands if the first scene cannot be loaded, since neither loop then runs to replace it.
    int code = 2;
    {
        // The inner block destroys the engine before the log sinks are removed, so what it logs on
        // its way out still arrives.
        Engine engine(std::move(config));
        Log::Info("seed " + std::to_string(seed));
        // The one place backends are chosen: a window puts its devices in; a headless run keeps the engine's
        // null ones (no drawing, a script for input, silent audio).
        if (window) {
            window->Install();
            Application::SetUrlOpener(std::make_shared<SystemUrlOpener>());
        } else if (replay_) {
            Input::System().SetBackend(std::make_unique<ReplayInput>(replay_->frames));
            Screen::SetOrientation(static_cast<ScreenOrientation>(replay_->orientation));
        }
        if (recordingClock) recorder_.emplace(options_.recordPath, RecordingHeader(!window, lockstep), *recordingClock);
        // Where work beside the frames lands by real time, a recording notes the frames and its replay keeps them.
        if (recordingClock && !lockstep) engine.AddService(std::make_unique<LandingLog>());
        if (replay_ && !lockstep)
            engine.AddService(std::make_unique<LandingLog>(replay_->webLandings, replay_->videoLandings));
        if (!options_.quality.empty()) ApplyQualityOption();
        RegisterScenes();
        // The --scene option comes first, then the splash scene if it is registered, then the
        // empty one. The scenes must be registered before this question is asked.
        std::string first = !options_.scene.empty()                                     ? options_.scene
                            : engine::SceneManager::IsRegistered(startup::kSplashScene) ? startup::kSplashScene
                                                                                        : kEmptyScene;
        // Added before the first load, so the first scene can be logged too.
        engine::SceneManager::activeSceneChanged().Add(
            &engine, 0, [](engine::SceneInfo, engine::SceneInfo next) { engine::Log::Info("scene " + next.name); });
        if (engine.LoadSceneImmediately(first)) code = window ? RunWindowed(engine, *window) : RunHeadless(engine);
        // A recording that cannot be written turns a success into 2 but does not hide a failure: a
        // run that ended with 3 still returns 3.
        if (recorder_ && !recorder_->Write() && code == 0) code = 2;
        // Dropped here, while the clock it was given is still alive inside the engine.
        recorder_.reset();
        // The renderer's OpenGL objects go while the context is still there.
        window.reset();
    }
    Log::RemoveSink(console);
    if (file) Log::RemoveSink(file);
    return code;
}

// Returns null for a headless run as well as for a failure; `mustHaveWindow` tells the caller
// whether null has to end the run.
std::unique_ptr<engine::WindowHost> GameApp::OpenWindow(bool& mustHaveWindow) {
    using namespace engine;
    mustHaveWindow = !options_.screenshot.empty() || !options_.stageShots.empty() || !options_.uiScript.empty();
    if (options_.headless) {
        if (mustHaveWindow) Log::Warning("--screenshot needs a window; ignored with --headless");
        // --headless wins over the wish for a picture, so the caller must not treat the missing
        // window as an error.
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
    w.pauseOnFocusLoss = !mustHaveWindow;
    w.fontDirectory = ResourceRoot() + "/fonts";
    // Depends on Run having applied --data-dir already; otherwise the pictures would go to the
    // default folder.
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

// Accepts an exact name or the index as plain text, so "2" matches the third level but "02" does
// not. If nothing matches, the level stays as it was and a warning says so.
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
    std::unique_ptr<AutoplayPlayer> autoplay;
    // A replayed autoplay run watches the replayed days for its report; its own presses go nowhere.
    ScriptedInput unheard;
    // In a replay the presses come from the recorded input, so the player gets an input that is
    // connected to nothing. Otherwise it needs the engine's scripted input, and the run ends with
    // 2 if it cannot be had.
    if (options_.autoplay && replay_)
        autoplay = std::make_unique<AutoplayPlayer>(options_.autoplayOptions, unheard);
    else if (options_.autoplay && !(autoplay = AutoplayPlayer::OnScriptedInput(options_.autoplayOptions)))
        return 2;
    int64_t steps = 0;
    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        // A replay steps the player no more often than the recording did.
        const bool stepsLeft = !replay_ || steps < replay_->autoplaySteps;
        // The step comes before the frame so that its presses can count in it. A false result ends
        // the run without another frame.
        if (autoplay && stepsLeft && !StepAutoplay(*autoplay, engine, steps)) break;
        // Checked after the player's step, because a recording can hold one step more than frames.
        // Example: with 100 frames and 101 steps, the last step runs at frame 100 and the loop
        // then stops.
        if (replay_ && frame >= static_cast<int64_t>(replay_->frames.size())) break;
        if (replay_) ApplyReplayedScreen(frame);
        // One fixed step per frame, however long the frame really took: at 1/60, sixty frames make
        // one second of game time.
        if (virtualClock_) virtualClock_->Advance(options_.dtSeconds);
        if (recorder_) recorder_->BeforeFrame();
        engine.Frame();
        if (recorder_) recorder_->AfterFrame();
        if (Application::quitRequested()) break;
        // With --frames the count decides instead, so the empty scene can be run for a set number
        // of frames.
        if (options_.frames < 0 && SceneManager::GetActiveScene()->name() == kEmptyScene) break;
    }
    if (replay_) ReportReplayEnd(engine);
    // The player's own verdict takes precedence over the exit code of a quit request.
    if (autoplay) return autoplay->Finish();
    return Application::quitRequested() ? Application::exitCode() : 0;
}

bool GameApp::StepAutoplay(AutoplayPlayer& autoplay, engine::Engine& engine, int64_t& steps) {
    // Counted before the result is known, here and in the recorder alike, so the final step that
    // ends a run is part of the recorded number.
    ++steps;
    if (recorder_) recorder_->AutoplayStepped();
    return autoplay.Step(engine);
}

bool GameApp::LoadReplay() {
    std::string error;
    replay_ = RunRecording::Read(options_.replayPath, engine::Application::version(), error);
    if (!replay_) {
        engine::Log::Error("--replay: " + error);
        return false;
    }
    // The recording decides everything that shapes the game; the command line keeps where things go (data
    // folder, log, report).
    options_.headless = true;
    options_.seed = replay_->seed;
    options_.seedGiven = true;
    options_.settings = replay_->settings;
    options_.scene = replay_->scene;
    options_.quality = replay_->quality;
    // The length of the recording ends the run, whatever --frames said.
    options_.frames = -1;
    options_.autoplay = replay_->autoplay.has_value();
    if (replay_->autoplay) {
        // Saved across the assignment, which replaces the whole struct: the report's path belongs
        // to this command line and not to the recorded one.
        const std::string report = options_.autoplayOptions.reportPath;
        options_.autoplayOptions = *replay_->autoplay;
        options_.autoplayOptions.reportPath = report;
    }
    engine::Log::Info("replaying " + std::to_string(replay_->frames.size()) + " frames of a " +
                      (replay_->window ? "window" : "headless") + " run from " + options_.replayPath);
    return true;
}

RunRecording GameApp::RecordingHeader(bool headless, bool lockstep) const {
    RunRecording header;
    header.gameVersion = engine::Application::version();
    // Not options_.seed: that field is left untouched when the seed was drawn at random, while Run
    // stores the seed in use here.
    header.seed = options_.autoplayOptions.seed;
    header.window = !headless;
    header.lockstep = lockstep;
    header.settings = options_.settings;
    header.scene = options_.scene;
    header.quality = options_.quality;
    if (options_.autoplay) header.autoplay = options_.autoplayOptions;
    return header;
}

// Looks through the whole list on each frame. If several changes carry the same frame they are
// applied in order, and the last one stays.
void GameApp::ApplyReplayedScreen(int64_t frame) {
    for (const RunRecording::ScreenChange& change : replay_->screens)
        if (change.frame == frame) engine::Screen::SetSize(change.width, change.height);
}

void GameApp::ReportReplayEnd(engine::Engine& engine) {
    // Gives null for any other kind of clock, and then nothing is reported.
    auto* clock = dynamic_cast<engine::TapeClock*>(&engine.clock());
    if (clock && clock->exhausted())
        engine::Log::Warning("--replay: the run asked for more than was recorded; it no longer follows the recording");
}

void GameApp::TakeStageShot(StageShots& shots, engine::WindowHost& window, const AutoplayPlayer* autoplay, double now) {
    using namespace engine;
    // Both names are offered, so a request can name either a scene or a stage of the player.
    std::vector<std::string> stages;
    if (Scene* scene = SceneManager::GetActiveScene()) stages.push_back(scene->name());
    if (autoplay) stages.push_back(autoplay->stage());
    std::optional<StageShots::Request> due = shots.Observe(stages, now);
    if (!due) return;
    // The request is copied into the callback because the local one ends with this function.
    // `shots` is held by reference and has to outlive the callback; it belongs to RunWindowed.
    window.RequestScreenshot(due->file, [&shots, due = *due](bool ok) {
        shots.Saved(ok);
        if (ok) Log::Info("screenshot at stage " + due.stage + ": " + due.file);
        // Quits only when the last picture is done, so one failed picture does not cut off those
        // that follow; it still makes the exit code 3.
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
    // One mark per click, so each is sent once, in the first frame at or after its time.
    std::vector<bool> clicked(options_.clicks.size(), false);
    std::unique_ptr<AutoplayPlayer> autoplay;
    if (options_.autoplay) autoplay = std::make_unique<AutoplayPlayer>(options_.autoplayOptions, window.script());
    // Nobody closes the test ads of a played-by-itself run: they close by themselves, as in a headless one.
    if (options_.autoplay && !Settings::Has(HeadlessAdPresenter::kAutoCloseSetting))
        Settings::Set(HeadlessAdPresenter::kAutoCloseSetting,
                      std::to_string(HeadlessAdPresenter::kDefaultAutoCloseSeconds));
    StageShots stageShots;
    for (const StageShots::Request& r : options_.stageShots) stageShots.Add(r);
    int64_t steps = 0;
    std::optional<UiScript> uiScript;
    if (!options_.uiScript.empty()) {
        std::string error;
        uiScript = UiScript::Load(options_.uiScript, options_.uiReport, &error);
        if (!uiScript) {
            Log::Error("--ui-script: " + error);
            return 2;
        }
    }

    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        window.PumpEvents();
        if (Application::quitRequested()) break;
        if (window.paused()) {
            window.WaitForEvents(0.1);
            // Starts the pacing afresh, so the time spent paused is not taken for a late frame.
            pacer.Reset();
            continue;
        }
        const double now = Seconds() - start;
        for (size_t i = 0; i < options_.clicks.size(); ++i) {
            const AppOptions::Click& c = options_.clicks[i];
            if (clicked[i] || now < c.atSeconds) continue;
            clicked[i] = true;
            // Aims at the middle of the pixel and turns the y axis round, from the top-left corner
            // to the bottom-left one. With a height of 720 a click at 100,50 becomes (100.5,
            // 669.5).
            window.script().ClickAt({c.x + 0.5f, static_cast<float>(Screen::height()) - c.y - 0.5f});
        }
        if (!options_.screenshot.empty() && !screenshotAsked && now >= options_.screenshotAfterSeconds) {
            screenshotAsked = true;
            // The request is made once; when its result arrives, the callback keeps the exit code
            // and asks to quit, and the loop ends at its next check.
            window.RequestScreenshot(options_.screenshot, [&screenshotCode](bool ok) {
                screenshotCode = ok ? 0 : 3;
                Application::Quit(screenshotCode);
            });
        }

        if (autoplay && !StepAutoplay(*autoplay, engine, steps)) break;
        if (uiScript) uiScript->Step(window, now);
        if (!stageShots.empty()) TakeStageShot(stageShots, window, autoplay.get(), now);
        if (recorder_) recorder_->BeforeFrame();
        const double cpu0 = ProcessCpuSeconds(), thread0 = ThreadCpuSeconds();
        engine.Frame();
        const double thread1 = ThreadCpuSeconds();
        if (recorder_) recorder_->AfterFrame();
        window.Present();
        const double cpu2 = ProcessCpuSeconds(), t2 = Seconds();
        const auto& drawn = window.renderer().lastFrame();
        // Takes the renderer's share out of this thread's time and counts everything else the
        // process spent as drawing. Example: 10 ms on this thread with 3 ms of rendering gives 7
        // ms of simulation; if the process used 16 ms in all, drawing gets 9.
        const double simulation = (thread1 - thread0) - drawn.threadCpuSeconds;
        stats.Add(simulation, (cpu2 - cpu0) - simulation, drawn.drawCalls, drawn.triangles);
        if (options_.frameStats && t2 - lastReport >= FrameStats::kReportSeconds) {
            std::printf("frame stats: %s\n", stats.TakeReport(t2 - lastReport).c_str());
            lastReport = t2;
        }
        // Checked again here, so a quit asked for during the frame does not first wait for the
        // pacer.
        if (Application::quitRequested()) break;
        if (!options_.noFrameCap) pacer.Wait(Application::targetFrameRate());
    }
    if (options_.frameStats) std::printf("frame stats, whole run: %s\n", stats.TotalReport(Seconds() - start).c_str());
    // The order of these blocks is the order of precedence for the exit code: stage pictures,
    // interface script, autoplay, single picture, then the quit request.
    if (!stageShots.empty()) {
        if (stageShots.done()) return stageShots.failed() ? 3 : 0;  // the pictures, not the days, were the goal
        Log::Error("--screenshot-at: the run ended before reaching " + stageShots.Pending());
        if (autoplay) autoplay->Finish();
        return 3;
    }
    if (uiScript) {
        // A script cut short, for example by closing the window, counts as a failure just like a
        // failed step.
        if (uiScript->failed() || !uiScript->done()) return 4;
        if (autoplay) autoplay->Finish();
        return 0;  // the script, not the days, was the goal
    }
    if (autoplay) return autoplay->Finish();
    if (screenshotAsked && screenshotCode != 0) return screenshotCode;
    return Application::quitRequested() ? Application::exitCode() : 0;
}
