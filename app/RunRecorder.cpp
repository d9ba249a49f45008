/*
 * Gathers a run in memory frame by frame and hands it to RunRecording once, at the end.
 * BeforeFrame and AfterFrame must bracket each engine frame, because the number of samples stored
 * so far serves as the index of the frame about to run.
 */
#include "app/RunRecorder.h"

#include "platform/app/Screen.h"
#include "platform/engine/LandingLog.h"
#include "platform/engine/Log.h"
#include "platform/engine/RecordingClock.h"
#include "platform/input/Input.h"

RunRecorder::RunRecorder(std::string path, RunRecording header, const engine::RecordingClock& clock)
    : path_(std::move(path)), recording_(std::move(header)), clock_(clock) {
    recording_.orientation = static_cast<int>(engine::Screen::orientation());
}

void RunRecorder::BeforeFrame() {
    using engine::Screen;
    const auto& screens = recording_.screens;
    // Only a change of size adds an entry: 100 frames at one size leave a single entry for frame
    // 0, and a resize before the next frame adds one for frame 100.
    if (!screens.empty() && screens.back().width == Screen::width() && screens.back().height == Screen::height())
        return;
    recording_.screens.push_back({static_cast<int64_t>(recording_.frames.size()), Screen::width(), Screen::height()});
}

void RunRecorder::AfterFrame() {
    recording_.frames.push_back(engine::Input::System().current);
}

bool RunRecorder::Write() {
    recording_.clockReadings = clock_.readings();
    // Without a current log both landing lists keep what the header brought.
    if (const engine::LandingLog* log = engine::LandingLog::Current()) {
        recording_.webLandings = log->frames(engine::LandingLog::Kind::Web);
        recording_.videoLandings = log->frames(engine::LandingLog::Kind::Video);
    }
    std::string error;
    if (recording_.Write(path_, error)) {
        engine::Log::Info("recorded " + std::to_string(recording_.frames.size()) + " frames to " + path_);
        return true;
    }
    engine::Log::Error("--record: " + error);
    return false;
}
