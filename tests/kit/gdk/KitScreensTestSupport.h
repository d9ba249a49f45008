#pragma once
// What the tests of the kit's screens share: a recording ads facade, a stand-in for the game bridge and
// the director (installed through the kit's own adapter, as the game installs its bridge), scripted alerts,
// and clicks on widgets through the scripted pointer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_AdsBridge.h"
#include "kit/gdk/GDK_GameBridge.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "kit/shared/EnumNames.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/AlertDialogs.h"
#include "platform/services/ScriptedAlerts.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/kit/gdk/GdkTestEnvironment.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace kittest {

namespace gdk = OrvikInteractive::RozoVuvOze;

// Every call the screens make on the ads facade, as "Operation" or "Operation:Argument".
class RecordingAds : public gdk::GDK_AdsBridge {
public:
    std::vector<std::string> calls;
    bool rewardVideoAvailable = false;

    void ShowAds(const gdk::AdPlacements& p) override { Add("ShowAds", Name(p.PlacementName)); }
    void ShowBanner(OrvikInteractive::Shared::PlacementNames n) override { Add("ShowBanner", Name(n)); }
    void HideBanner() override { Add("HideBanner"); }
    bool IsRewardVideoAvailable() override { return rewardVideoAvailable; }
    void ShowCrosspromoIcon() override { Add("ShowCrosspromoIcon"); }
    void HideCrosspromoIcon() override { Add("HideCrosspromoIcon"); }
    void ShowCrosspromoVideo() override { Add("ShowCrosspromoVideo"); }
    void HideCrosspromoVideo() override { Add("HideCrosspromoVideo"); }
    void ShowCrosspromoNativeAd() override { Add("ShowCrosspromoNativeAd"); }
    void HideCrosspromoNativeAd() override { Add("HideCrosspromoNativeAd"); }
    void SceneLoadEvent(const std::string& scene, int level) override {
        Add("SceneLoadEvent", scene + "/" + std::to_string(level));
    }
    void LevelStartEvent(int level) override { Add("LevelStartEvent", std::to_string(level)); }
    void LevelCompletedEvent(int level) override { Add("LevelCompletedEvent", std::to_string(level)); }
    void LevelFailedEvent(int level) override { Add("LevelFailedEvent", std::to_string(level)); }
    void ShowConsentDialogue() override { Add("ShowConsentDialogue"); }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
    void Clear() { calls.clear(); }

private:
    static std::string Name(OrvikInteractive::Shared::PlacementNames n) {
        return OrvikInteractive::Shared::EnumText(n);
    }
    void Add(const std::string& op, const std::string& arg = {}) { calls.push_back(arg.empty() ? op : op + ":" + arg); }
};

// A game bridge with the members the kit's adapter forwards to, kept per engine as the game's is.
struct FakeManager {
    engine::Event<> OnGameInitialized;
    int32_t Score = 0, CurrentPlayer = 0, PlayCount = 0;
    bool FirstLaunch = true, dontShowRateUsInSession = false, ReloadGame = false;
    gdk::Scenes NextSceneToLoad = gdk::Scenes::SplashScreen;
    int initializeCalls = 0, registerCalls = 0, counterCompletions = 0, wins = 0, losses = 0;

    static FakeManager& Instance() { return *engine::Engine::Current().GetOrAddService<FakeManager>(); }
    void InitializeGame() {
        ++initializeCalls;
        if (!gdk::SaveData::Instance()) {
            gdk::SaveData::SetInstance(std::make_shared<gdk::SaveData>());
            gdk::GDK_SaveSystem::LoadProgress();
        }
        OnGameInitialized.Invoke();
    }
    void InitializeGC() { ++registerCalls; }
    void StartCounterComplete() { ++counterCompletions; }
    void UpdateScore(int v) { Score += v; }
    void GameWin() { ++wins; }
    void GameLoose() { ++losses; }
};

// The classroom director as far as the frame knows it.
class FakeDirector : public engine::Component {
public:
    int starts = 0;
    void StartGame() { ++starts; }
};

class ScreensTest : public GdkTest {
protected:
    ScreensTest() {
        engine::Screen::SetSize(1280, 720);
        auto recording = std::make_unique<RecordingAds>();
        ads = recording.get();  // owned by the kit until the test uninstalls it
        gdk::GDK_AdsBridge::Install(std::move(recording));
        gdk::GDK_GameBridge::Install<FakeManager, FakeDirector>();
        alerts = std::make_shared<engine::ScriptedAlerts>();
        engine::AlertDialogs::SetBackend(alerts);
        engine::ShareSheet::SetAutoComplete(false);
        OrvikInteractive::Shared::SharedUtils::EnableLogs = true;
    }
    ~ScreensTest() override {
        gdk::GDK_AdsBridge::Install(nullptr);
        gdk::GDK_GameBridge::Install(nullptr);
        gdk::GDK_SFXController::SetGameBridge({});
        engine::AlertDialogs::SetBackend(nullptr);
        engine::ShareSheet::SetAutoComplete(true);
    }

    FakeManager& bridge() { return FakeManager::Instance(); }
    gdk::GDKSettings& settings() { return gdk::GDKSettings::Instance(); }

    // A live save record with this progress, written to the file as the game would have.
    std::shared_ptr<gdk::SaveData> Progress(int level, int coins) {
        auto record = std::make_shared<gdk::SaveData>();
        record->Level = level;
        record->Coins = coins;
        gdk::SaveData::SetInstance(record);
        gdk::GDK_SaveSystem::SaveProgress();
        return record;
    }
    // Every placement the screens use, network ads, switched on.
    void DefineAllPlacements() {
        using OrvikInteractive::Shared::PlacementNames;
        using OrvikInteractive::Shared::PlacementTypes;
        settings().AdPlacement.clear();
        for (auto name : {PlacementNames::MainMenu, PlacementNames::PlayerSelection, PlacementNames::LoadingScreen,
                          PlacementNames::PauseScreen, PlacementNames::LevelComplete, PlacementNames::LevelFailed})
            settings().AdPlacement.emplace_back(true, name, PlacementTypes::Network);
    }

    static engine::Vector2 Centre(const engine::Component* widget) {
        return widget->GetComponent<engine::RectTransform>()->ScreenRect().center();
    }
    // A player's tap on the widget.
    void Click(const engine::Component* widget) { testsupport::ClickScreen(harness, Centre(widget)); }
    void Step(int frames = 1) { harness.Step(frames); }
    void StepSeconds(double seconds) { harness.StepSeconds(seconds); }

    RecordingAds* ads = nullptr;
    std::shared_ptr<engine::ScriptedAlerts> alerts;
};

}  // namespace kittest
