#pragma once
// Keeps what a running game needs to be replayed (RunRecording) while the frame loop runs, and writes it at
// the end: the loop tells it of each frame and each autoplay step; the input sample and the screen are read
// from the engine's facades, the clock's readings from the RecordingClock the engine runs on.
#include <string>

#include "app/RunRecording.h"

namespace engine {
class RecordingClock;
}

class RunRecorder {
public:
    // `header` holds the run's options; the orientation is taken now, before the first frame.
    RunRecorder(std::string path, RunRecording header, const engine::RecordingClock& clock);

    // Before each engine frame: the screen it will be laid out on.
    void BeforeFrame();
    // After it: the input sample it read.
    void AfterFrame();
    void AutoplayStepped() { ++recording_.autoplaySteps; }
    // False, logged, when the file could not be written.
    bool Write();

private:
    std::string path_;
    RunRecording recording_;
    const engine::RecordingClock& clock_;
};
