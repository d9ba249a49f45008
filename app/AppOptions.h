#pragma once
// What the command line asks of one run of the game.
#include <cstdint>
#include <string>
#include <vector>

#include "app/StageShots.h"
#include "app/autoplay/AutoplayOptions.h"

struct AppOptions {
    bool headless = false;
    // Headless runs join web transfers and background work at fixed points of the frame (lockstep), so a
    // seed repeats on any machine; this lets that work run on real time beside the frames instead, to
    // rehearse a slow network headless.
    bool realtimeWorkers = false;
    int frames = -1;  // -1: until the game quits (or forever in a window)
    float dtSeconds = 1.0f / 60.0f;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string logFile;
    std::string scene;                  // first scene; empty: the game's start scene
    std::vector<std::string> settings;  // key=value
    bool quiet = false;
    bool verbose = false;       // every log line on the console, not only errors
    bool validateData = false;  // check the quiz and homework data sets, report, and exit
    std::string recordPath;     // write what the run needs to repeat itself here (RunRecording)
    std::string replayPath;     // play such a recording back headless instead of taking input

    // The window.
    int windowWidth = 1280;
    int windowHeight = 720;
    bool portrait = false;
    bool fullscreen = false;
    bool touchControls = false;
    bool noAudio = false;
    std::string quality;      // a graphics quality level, by index or name; empty: the game's choice
    bool noFrameCap = false;  // draw as fast as possible (for measuring)
    bool frameStats = false;  // print frames per second and CPU time per frame
    std::string screenshot;   // save the frame at `screenshotAfterSeconds` here, then quit
    float screenshotAfterSeconds = 2.0f;
    std::vector<StageShots::Request> stageShots;  // --screenshot-at STAGE FILE: a picture once STAGE is reached
    struct Click {
        float x = 0, y = 0;  // pixels from the window's top-left corner
        float atSeconds = 0;
    };
    std::vector<Click> clicks;
    std::string uiScript;  // --ui-script: interface steps to play (UiScript)
    std::string uiReport;  // --ui-report: where its reports go

    // The autoplay player (--autoplay, --days, --report, --skill, --watchdog).
    bool autoplay = false;
    AutoplayOptions autoplayOptions;

    // The macro benchmark (--bench, --bench-days, --bench-soak-days): whole-game figures as a table, then exit.
    bool bench = false;
    int benchDays = 10;
    int benchSoakDays = 1000;
};
