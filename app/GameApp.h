#pragma once
// One run of the game: sets up the engine and its platform services from the options, opens the first scene
// and drives the frame loop until the game quits or the frame budget is spent.
//
// Backends are chosen once, here. With --headless (or when no window can be opened and no screenshot was
// asked for) the engine runs on a virtual clock advanced by --dt per frame, with scripted input, no
// renderer and the null sound device; SDL is never touched, and the engine runs in lockstep (web transfers
// and video preparation land on a fixed frame) unless --realtime-workers is given. Otherwise a WindowHost
// opens the SDL window and puts the OpenGL renderer, SDL's input devices and an SDL sound device behind the
// engine, the engine runs on the system clock, and the loop is paced to Application::targetFrameRate (60
// unless the game asks).
//
// --record FILE notes what the run needs to repeat itself (RunRecording) and writes it at the end; --replay
// FILE plays such a recording back headless on its clock readings and input samples, with the timing of
// its recording: lockstep for a headless run, the recorded landings (engine::LandingLog) for a window run.
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/RunRecorder.h"
#include "app/RunRecording.h"

namespace engine {
class Engine;
class VirtualClock;
class WindowHost;
}  // namespace engine

class AutoplayPlayer;
class StageShots;

class GameApp {
public:
    explicit GameApp(AppOptions options) : options_(std::move(options)) {}
    int Run();

private:
    std::unique_ptr<engine::WindowHost> OpenWindow(bool& mustHaveWindow);
    void ApplyQualityOption();
    void RegisterScenes();
    int RunHeadless(engine::Engine& engine);
    // Counts the step for a recording or a replay; false when the player is done.
    bool StepAutoplay(AutoplayPlayer& autoplay, engine::Engine& engine, int64_t& steps);
    // --replay: reads the recording and takes its options; false (logged) for a file it cannot play.
    bool LoadReplay();
    RunRecording RecordingHeader(bool headless, bool lockstep) const;
    void ApplyReplayedScreen(int64_t frame);
    void ReportReplayEnd(engine::Engine& engine);
    int RunWindowed(engine::Engine& engine, engine::WindowHost& window);
    // Asks the window for a --screenshot-at picture once its stage is reached.
    static void TakeStageShot(StageShots& shots, engine::WindowHost& window, const AutoplayPlayer* autoplay,
                              double now);

    AppOptions options_;
    engine::VirtualClock* virtualClock_ = nullptr;  // the headless clock, under any recording of it
    std::optional<RunRecording> replay_;
    std::optional<RunRecorder> recorder_;
};
