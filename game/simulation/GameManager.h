#pragma once
// GameManager is the game bridge: the one plain object (not a scene component) through which the classroom
// simulation and the kit's screens reach each other. It creates the kit's always-present objects on first
// use, loads the save record once, relays the day's results to the gameplay frame of the loaded scene and
// keeps the few values that must survive scene loads (firstTime, CurrentPlayer, PlayCount, ...).
//
// The bridge lives as long as the engine that runs the game, which in the app is the whole process; it is
// kept as an engine service so that every test engine starts with a fresh bridge. Instance() needs a
// running engine.
//
// The relays need the gameplay frame registered with InitializeGC() after each load of a scene holding one.
// Without a registered frame (none loaded yet, or the one registered has been unloaded) a relay does nothing
// and says so once per operation in the log.
#include <cstdint>
#include <set>
#include <string>

#include "game/simulation/Scenes.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace OrvikInteractive::RozoVuvOze {
class GDK_GamePlay;
}

class GameManager {
public:
    // The bridge of the running engine, created (with the kit's persistent objects) on first use.
    static GameManager& Instance();

    engine::Event<> OnGameInitialized;
    engine::Event<> OnStartCounterCompleted;

    int32_t CurrentLevel = 1;  // kept for the kit; the game does not read it
    int32_t CurrentPlayer = 0;
    int32_t Score = 0;
    bool FirstLaunch = true;
    int32_t PlayCount = 0;
    bool dontShowRateUsInSession = false;
    bool ReloadGame = false;
    Scenes NextSceneToLoad = Scenes::SplashScreen;
    bool firstTime = false;  // set by the director on the first day; later days skip teacher selection

    GameManager() = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Creates the "FadeSystem" object and, unless the loaded scenes already hold a mediation component, the
    // "Tandrel" object.
    void CreatePersistentObjects();
    // Loads the save record the first time only, then raises OnGameInitialized every time.
    void InitializeGame();
    // Makes sure a save record is live, loading it from storage if none is; never raises an event.
    void EnsureSaveRecord();
    bool IsSFXControllerAvailable() const;
    // Registers the gameplay frame found in the loaded scenes (or none).
    void InitializeGC();
    void StartCounterComplete();

    void UpdateScore(int ScoreValue);
    void UpdateDay(int ScoreValue);   // the value is not used
    void UpdateCash(int ScoreValue);  // the value is not used: the frame shows the saved coins
    void GameWin();
    void GameLoose();
    void UpdateRewards(int RewardAmount);

    static constexpr const char* kNoFrameMessage = "GameManager: no gameplay frame registered, ignoring ";

private:
    OrvikInteractive::RozoVuvOze::GDK_GamePlay* Frame(const char* operation);

    engine::Ref<OrvikInteractive::RozoVuvOze::GDK_GamePlay> GC;
    std::set<std::string> reportedMissingFrame_;
};
