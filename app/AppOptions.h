#pragma once
// What the command line asks of one run of the game.
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    int frames = -1;           // -1: until the game quits (or forever in a window)
    float dtSeconds = 1.0f / 60.0f;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string logFile;
    std::string scene;         // first scene; empty: the game's start scene
    std::vector<std::string> settings;  // key=value
    bool quiet = false;
};
