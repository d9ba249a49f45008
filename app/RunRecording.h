#pragma once
// What a run needs to repeat itself, written by --record and played back by --replay: the game version, the
// seed and the options that shape the game, every reading of the engine's clock (the frame steps of a
// window run included), each frame's whole input sample, the screen's orientation as the host set it at the
// start and its size as it changed, and in a window run the frame each web transfer and video preparation
// landed on. A replay runs headless on these and, against a server that answers the same way and from a data
// folder in the same state, plays the very same frames.
//
// The file is JSON. Reading it checks everything before anything runs: a damaged file, another format or
// another game version gives a one-line reason and no run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayOptions.h"
#include "platform/input/InputFrame.h"

struct RunRecording {
    static constexpr const char* kFormat = "classday-recording";
    static constexpr int kFormatVersion = 1;

    struct ScreenChange {
        int64_t frame = 0;  // the index of the engine frame from which it holds
        int width = 0, height = 0;
    };

    std::string gameVersion;
    uint64_t seed = 0;
    bool window = false;                // played in a window, on real time
    bool lockstep = false;              // transfers and preparations joined on fixed frames (headless runs)
    std::vector<std::string> settings;  // the --set assignments
    std::string scene;
    std::string quality;
    std::optional<AutoplayOptions> autoplay;  // the report path is not kept: a replay names its own
    std::vector<double> clockReadings;
    std::vector<engine::InputFrame> frames;
    int orientation = 0;  // engine::ScreenOrientation before the first frame
    std::vector<ScreenChange> screens;
    int64_t autoplaySteps = 0;  // the autoplay player's steps, the one that ended the run included
    // A real-time run's engine::LandingLog: the frame each transfer and each video preparation landed on.
    std::vector<int64_t> webLandings, videoLandings;

    // Whole-file writes; false with the reason in `error`.
    bool Write(const std::string& path, std::string& error) const;
    static std::optional<RunRecording> Read(const std::string& path, const std::string& expectedGameVersion,
                                            std::string& error);
};
