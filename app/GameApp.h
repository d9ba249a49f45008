#pragma once
// One run of the game: sets up the engine and its platform services from the options, opens the first scene
// and drives the frame loop until the game quits or the frame budget is spent.
#include "app/AppOptions.h"

class GameApp {
public:
    explicit GameApp(AppOptions options) : options_(std::move(options)) {}
    int Run();

private:
    AppOptions options_;
};
