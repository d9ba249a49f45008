#include "kit/gdk/GDK_GameBridge.h"

#include <utility>

#include "kit/gdk/GDK_GamePlay.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {

// The kit's own bridge: the bridge's values with their initial settings, its save-record loading and its
// relays to the registered gameplay frame, for engines that run the kit without the game. It has no
// director to start.
class StandaloneBridge final : public GDK_GameBridge {
public:
    StandaloneBridge() { engine::Log::Warning(kStandaloneMessage); }

    engine::Event<>& OnGameInitialized() override { return initialized_; }
    void InitializeGame() override {
        if (!SaveData::Instance()) {
            SaveData::SetInstance(std::make_shared<SaveData>());
            GDK_SaveSystem::LoadProgress();
        }
        initialized_.Invoke();
    }
    void InitializeGC() override { frame_ = engine::FindObjectOfType<GDK_GamePlay>(); }
    void StartCounterComplete() override {}
    void UpdateScore(int scoreValue) override {
        score_ += scoreValue;
        if (GDK_GamePlay* frame = frame_.get()) frame->UpdateScore();
    }
    void GameWin() override {
        if (GDK_GamePlay* frame = frame_.get()) frame->GameWin();
    }
    void GameLoose() override {
        if (GDK_GamePlay* frame = frame_.get()) frame->GameLoose();
    }

    int32_t& Score() override { return score_; }
    int32_t& CurrentPlayer() override { return currentPlayer_; }
    int32_t& PlayCount() override { return playCount_; }
    bool& FirstLaunch() override { return firstLaunch_; }
    bool& dontShowRateUsInSession() override { return dontShowRateUs_; }
    bool& ReloadGame() override { return reloadGame_; }
    Scenes NextSceneToLoad() override { return Scenes::SplashScreen; }
    bool StartGame(engine::Component*) override { return false; }

private:
    engine::Event<> initialized_;
    engine::Ref<GDK_GamePlay> frame_;
    int32_t score_ = 0, currentPlayer_ = 0, playCount_ = 0;
    bool firstLaunch_ = true, dontShowRateUs_ = false, reloadGame_ = false;
};

// Engine services are keyed by type; the holder keeps the standalone bridge out of the header.
struct StandaloneBridgeHolder {
    StandaloneBridge bridge;
};

std::unique_ptr<GDK_GameBridge>& Installed() {
    static std::unique_ptr<GDK_GameBridge> installed;
    return installed;
}

}  // namespace

GDK_GameBridge& GDK_GameBridge::Current() {
    if (auto& installed = Installed()) return *installed;
    return engine::Engine::Current().GetOrAddService<StandaloneBridgeHolder>()->bridge;
}

bool GDK_GameBridge::IsInstalled() {
    return Installed() != nullptr;
}

void GDK_GameBridge::Install(std::unique_ptr<GDK_GameBridge> bridge) {
    Installed() = std::move(bridge);
}

}  // namespace OrvikInteractive::RozoVuvOze
