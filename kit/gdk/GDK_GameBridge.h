#pragma once
// GDK_GameBridge is how the kit's screens reach the game bridge. The bridge (the game's GameManager) sits in
// the game, above the kit, so the kit cannot name it: it talks to this interface instead, and the game
// installs an adapter once at start-up:
//
//     GDK_GameBridge::Install<GameManager, TeacherSimulationManager>();
//
// The adapter forwards every call to Manager::Instance() by the bridge's own member names (so it follows the
// bridge of whichever engine is running), starts the day on the director type given, and also hands the
// audio controller its bridge calls. The direction stays one way: the kit never includes game headers, the
// bridge calls the gameplay frame, and the frame reaches the director only through StartGame here.
//
// Until something is installed, Current() is a bridge of the kit's own, one per engine, holding the same
// values with their initial settings: the kit's screens then run on their own (demos, kit tests), and the
// first use says so in the log.
#include <cstdint>
#include <memory>

#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace engine {
class Component;
}

namespace OrvikInteractive::RozoVuvOze {

class GDK_GameBridge {
public:
    static constexpr const char* kStandaloneMessage =
        "RozoVuvOze: no game bridge installed, the kit screens keep their own bridge values";

    virtual ~GDK_GameBridge() = default;

    virtual engine::Event<>& OnGameInitialized() = 0;
    // Loads the save record the first time, then raises OnGameInitialized every time.
    virtual void InitializeGame() = 0;
    // Registers the gameplay frame of the loaded scenes with the bridge.
    virtual void InitializeGC() = 0;
    virtual void StartCounterComplete() = 0;
    virtual void UpdateScore(int scoreValue) = 0;
    virtual void GameWin() = 0;
    virtual void GameLoose() = 0;

    virtual int32_t& Score() = 0;
    virtual int32_t& CurrentPlayer() = 0;
    virtual int32_t& PlayCount() = 0;
    virtual bool& FirstLaunch() = 0;
    virtual bool& dontShowRateUsInSession() = 0;
    virtual bool& ReloadGame() = 0;
    virtual Scenes NextSceneToLoad() = 0;

    // Starts the day in the classroom simulation director: `director` when it is one, else the first one in
    // the loaded scenes. False when there is none.
    virtual bool StartGame(engine::Component* director) = 0;

    // The installed bridge, else the running engine's own. Needs a running engine.
    static GDK_GameBridge& Current();
    static bool IsInstalled();
    // Replaces the installed bridge; null goes back to the kit's own.
    static void Install(std::unique_ptr<GDK_GameBridge> bridge);
    template <class Manager, class Director>
    static void Install();
};

// The adapter Install<Manager, Director>() puts in place. Manager is the game bridge type: an engine service
// reached through a static Instance(), with the members named above. Director is the simulation director
// type, with a StartGame().
template <class Manager, class Director>
class GDK_GameBridgeOf final : public GDK_GameBridge {
public:
    engine::Event<>& OnGameInitialized() override { return M().OnGameInitialized; }
    void InitializeGame() override { M().InitializeGame(); }
    void InitializeGC() override { M().InitializeGC(); }
    void StartCounterComplete() override { M().StartCounterComplete(); }
    void UpdateScore(int scoreValue) override { M().UpdateScore(scoreValue); }
    void GameWin() override { M().GameWin(); }
    void GameLoose() override { M().GameLoose(); }

    int32_t& Score() override { return M().Score; }
    int32_t& CurrentPlayer() override { return M().CurrentPlayer; }
    int32_t& PlayCount() override { return M().PlayCount; }
    bool& FirstLaunch() override { return M().FirstLaunch; }
    bool& dontShowRateUsInSession() override { return M().dontShowRateUsInSession; }
    bool& ReloadGame() override { return M().ReloadGame; }
    Scenes NextSceneToLoad() override { return static_cast<Scenes>(static_cast<int32_t>(M().NextSceneToLoad)); }

    bool StartGame(engine::Component* director) override {
        Director* d = dynamic_cast<Director*>(director);
        if (!d) d = engine::FindObjectOfType<Director>();
        if (!d) return false;
        d->StartGame();
        return true;
    }

private:
    static Manager& M() { return Manager::Instance(); }
};

template <class Manager, class Director>
void GDK_GameBridge::Install() {
    Install(std::make_unique<GDK_GameBridgeOf<Manager, Director>>());
    GDK_SFXController::GameBridge audio;
    audio.subscribe = [](GDK_SFXController* c) {
        Manager::Instance().OnGameInitialized.Add(c, &GDK_SFXController::InitializeController);
    };
    audio.unsubscribe = [](GDK_SFXController* c) {
        // Also reached while scenes are torn down: never make a bridge just to leave it.
        if (!engine::Engine::HasCurrent()) return;
        if (Manager* existing = engine::Engine::Current().GetService<Manager>())
            existing->OnGameInitialized.Remove(c, &GDK_SFXController::InitializeController);
    };
    audio.initializeGame = [] { Manager::Instance().InitializeGame(); };
    GDK_SFXController::SetGameBridge(audio);
}

}  // namespace OrvikInteractive::RozoVuvOze
