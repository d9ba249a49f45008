#include "game/simulation/GameManager.h"

#include <memory>

#include "game/simulation/TeacherSimulationManager.h"
#include "kit/gdk/FadeSystem.h"
#include "kit/gdk/GDK_GameBridge.h"
#include "kit/gdk/GDK_GamePlay.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "kit/mediation/Tandrel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using OrvikInteractive::RozoVuvOze::FadeSystem;
using OrvikInteractive::RozoVuvOze::GDK_GamePlay;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;
using OrvikInteractive::RozoVuvOze::SaveData;

namespace {
// The kit's screens and its audio controller sit below the game and reach the bridge through the kit's
// bridge interface. The adapter is installed when this file is linked in, before any scene exists, so the
// kit's first tick always finds the game's bridge and director.
[[maybe_unused]] const bool kKitBridgeInstalled = [] {
    OrvikInteractive::RozoVuvOze::GDK_GameBridge::Install<GameManager, TeacherSimulationManager>();
    return true;
}();
}  // namespace

GameManager& GameManager::Instance() {
    engine::Engine& e = engine::Engine::Current();
    if (GameManager* existing = e.GetService<GameManager>()) return *existing;
    // Registered before the persistent objects are made, so that their own start-up may already ask for the
    // bridge without making a second one.
    GameManager* created = e.AddService(std::make_unique<GameManager>());
    created->CreatePersistentObjects();
    return *created;
}

void GameManager::CreatePersistentObjects() {
    engine::Engine& e = engine::Engine::Current();
    if (!e.targetScene()) {
        engine::Log::Error("GameManager: no scene to create the persistent objects in");
        return;
    }
    engine::GameObject::Create("FadeSystem")->AddComponent<FadeSystem>();
    OrvikInteractive::Tandrel::Tandrel::CreateIfMissing();
}

void GameManager::EnsureSaveRecord() {
    if (SaveData::Instance()) return;
    SaveData::SetInstance(std::make_shared<SaveData>());
    GDK_SaveSystem::LoadProgress();
}

void GameManager::InitializeGame() {
    EnsureSaveRecord();
    OnGameInitialized.Invoke();
}

bool GameManager::IsSFXControllerAvailable() const {
    return GDK_SFXController::Instance() != nullptr;
}

void GameManager::InitializeGC() {
    GC = engine::FindObjectOfType<GDK_GamePlay>();
    if (GC) reportedMissingFrame_.clear();
}

void GameManager::StartCounterComplete() {
    OnStartCounterCompleted.Invoke();
}

GDK_GamePlay* GameManager::Frame(const char* operation) {
    if (GDK_GamePlay* frame = GC.get()) return frame;
    if (reportedMissingFrame_.insert(operation).second) engine::Log::Warning(std::string(kNoFrameMessage) + operation);
    return nullptr;
}

void GameManager::UpdateScore(int ScoreValue) {
    // The score is the bridge's own; it grows even while no frame can show it.
    Score += ScoreValue;
    if (GDK_GamePlay* frame = Frame("UpdateScore")) frame->UpdateScore();
}

void GameManager::UpdateDay(int) {
    if (GDK_GamePlay* frame = Frame("UpdateDay")) frame->UpdateDay();
}

void GameManager::UpdateCash(int) {
    if (GDK_GamePlay* frame = Frame("UpdateCash")) frame->UpdateCash();
}

void GameManager::GameWin() {
    if (GDK_GamePlay* frame = Frame("GameWin")) frame->GameWin();
}

void GameManager::GameLoose() {
    if (GDK_GamePlay* frame = Frame("GameLoose")) frame->GameLoose();
}

void GameManager::UpdateRewards(int RewardAmount) {
    if (GDK_GamePlay* frame = Frame("UpdateRewards")) frame->OverrideRewardsValue(RewardAmount);
}
