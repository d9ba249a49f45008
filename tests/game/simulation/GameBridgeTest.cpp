// The game bridge: one instance per run, the persistent kit objects, the save record loaded once, and the
// relays to the gameplay frame with and without one registered.
#include <filesystem>

#include "kit/gdk/FadeSystem.h"
#include "kit/gdk/GDK_GamePlay.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "kit/mediation/Tandrel.h"
#include "platform/storage/DataFolder.h"
#include "tests/game/simulation/SimulationFixture.h"

namespace simtest {
namespace {

using namespace engine;
using OrvikInteractive::RozoVuvOze::FadeSystem;
using OrvikInteractive::RozoVuvOze::GDK_GamePlay;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;
using OrvikInteractive::RozoVuvOze::SaveData;
using OrvikInteractive::Tandrel::Tandrel;

// The save record is a static that outlives a test, so it is cleared both before and after each
// one. The harness and the scratch folder are members, so they exist before SetUp runs and are
// destroyed after TearDown; the harness is declared first and therefore goes last.
class GameBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { SaveData::SetInstance(nullptr); }
    void TearDown() override { SaveData::SetInstance(nullptr); }

    // A gameplay frame with its text widgets.
    GDK_GamePlay* MakeFrame() {
        // The object is already active, so adding the component enables it here, before the three
        // text fields below are filled.
        GDK_GamePlay* f = GameObject::Create("Gameplay frame")->AddComponent<GDK_GamePlay>();
        f->CashText = GameObject::Create("Cash")->AddComponent<Text>();
        f->DayText = GameObject::Create("Day")->AddComponent<Text>();
        f->RewardText = GameObject::Create("Reward")->AddComponent<Text>();
        return f;
    }
    // The message is the bridge's fixed text followed by the relay's name, so each relay can be
    // counted by itself.
    int Warnings(const std::string& operation) { return h.log().Count(GameManager::kNoFrameMessage + operation); }

    testsupport::SceneHarness h{0.02f};
    testsupport::ScratchDataFolder data{"classday-sim"};
};

TEST_F(GameBridgeTest, OneInstanceMakesThePersistentObjectsOnce) {
    GameManager& first = GameManager::Instance();
    GameManager& second = GameManager::Instance();
    EXPECT_EQ(&first, &second);
    h.Step();

    auto fades = FindObjectsOfType<FadeSystem>();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]->gameObject()->name, "FadeSystem");
    EXPECT_EQ(FadeSystem::Instance(), fades[0]);
    EXPECT_EQ(fades[0]->gameObject()->scene(), h.engine().persistentScene()) << "kept across scene loads";
    auto mediation = FindObjectsOfType<Tandrel>();
    ASSERT_EQ(mediation.size(), 1u);
    EXPECT_EQ(mediation[0]->gameObject()->name, "Tandrel");
}

TEST_F(GameBridgeTest, AMediationComponentAlreadyInTheSceneIsNotDuplicated) {
    h.Build([] { GameObject::Create("Ads")->AddComponent<Tandrel>(); });
    GameManager::Instance();
    h.Step();
    EXPECT_EQ(FindObjectsOfType<Tandrel>().size(), 1u);
    // The component sits on an object called "Ads", so finding no object called "Tandrel" shows
    // that the bridge made none of its own.
    EXPECT_EQ(GameObject::Find("Tandrel"), nullptr);
}

// Uses plain TEST because it needs two harnesses in turn: the inner scope ends the first run
// before the second starts. The values written in the first run, true and 3, differ from the
// expected false and 0, so a leftover would fail the test.
TEST(GameBridgeRunTest, EachEngineRunStartsWithAFreshBridge) {
    {
        testsupport::SceneHarness run{0.02f};
        GameManager::Instance().firstTime = true;
        GameManager::Instance().PlayCount = 3;
    }
    testsupport::SceneHarness next{0.02f};
    GameManager& bridge = GameManager::Instance();
    EXPECT_FALSE(bridge.firstTime);
    EXPECT_EQ(bridge.PlayCount, 0);
    EXPECT_EQ(bridge.CurrentLevel, 1);
    EXPECT_TRUE(bridge.FirstLaunch);
    EXPECT_EQ(bridge.NextSceneToLoad, Scenes::SplashScreen);
}

TEST_F(GameBridgeTest, InitializeGameLoadsTheRecordOnceAndRaisesEveryTime) {
    GameManager& bridge = GameManager::Instance();
    int raised = 0;
    // The handler captures a local by reference, so it is removed with the same owner and number,
    // this and 1, before that local goes out of scope.
    bridge.OnGameInitialized.Add(this, 1, [&] { ++raised; });

    bridge.InitializeGame();
    ASSERT_NE(SaveData::Instance(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(DataFolder::PathFor(GDK_SaveSystem::kFileName)));
    EXPECT_EQ(raised, 1);

    SaveData::Instance()->Coins = 77;  // in memory only: a reload would lose it
    bridge.InitializeGame();
    EXPECT_EQ(SaveData::Instance()->Coins, 77);
    EXPECT_EQ(raised, 2);
    bridge.OnGameInitialized.Remove(this, 1);
}

TEST_F(GameBridgeTest, StartCounterCompleteRaisesItsEventWhenAnyoneListens) {
    GameManager& bridge = GameManager::Instance();
    bridge.StartCounterComplete();  // no listener: nothing happens
    int raised = 0;
    bridge.OnStartCounterCompleted.Add(this, 1, [&] { ++raised; });
    bridge.StartCounterComplete();
    EXPECT_EQ(raised, 1);
    bridge.OnStartCounterCompleted.Remove(this, 1);
}

// Two passes call each relay twice, so a count of 1 per name shows that the warning is limited per
// relay and not by one flag shared among them. UpdateScore still adds up without a frame: 3 twice
// gives the 6 checked at the end.
TEST_F(GameBridgeTest, WithoutAFrameTheRelaysDoNothingAndSaySoOnce) {
    GameManager& bridge = GameManager::Instance();
    for (int i = 0; i < 2; ++i) {
        bridge.UpdateCash(500);
        bridge.UpdateDay(1);
        bridge.GameWin();
        bridge.GameLoose();
        bridge.UpdateRewards(5);
        bridge.UpdateScore(3);
    }
    for (const char* op : {"UpdateCash", "UpdateDay", "GameWin", "GameLoose", "UpdateRewards", "UpdateScore"})
        EXPECT_EQ(Warnings(op), 1) << op;
    EXPECT_EQ(bridge.Score, 6) << "the score is the bridge's own";
}

TEST_F(GameBridgeTest, ARegisteredFrameReceivesTheRelays) {
    GameManager& bridge = GameManager::Instance();
    GDK_GamePlay* f = MakeFrame();  // enabling it loads the record and registers the frame
    ASSERT_NE(SaveData::Instance(), nullptr);
    SaveData::Instance()->Coins = 1234;
    SaveData::Instance()->Level = 4;
    bridge.InitializeGC();

    bridge.UpdateCash(500);
    EXPECT_EQ(f->CashText->text, "1234") << "the display shows the saved coins, not the argument";
    EXPECT_EQ(bridge.Score, 0);
    // The saved Level is 4 and the argument is 9, so the text shows which one is used.
    // UpdateRewards below differs: it displays its argument, 70.
    bridge.UpdateDay(9);
    EXPECT_EQ(f->DayText->text, "4");
    bridge.UpdateRewards(70);
    EXPECT_EQ(f->RewardText->text, "70");
    bridge.GameWin();
    EXPECT_TRUE(f->GameEnded);
    EXPECT_FALSE(h.log().Contains(GameManager::kNoFrameMessage));

    // Once that frame's scene object is gone the relays fall silent again.
    Destroy(f->gameObject());
    h.Step();
    // The destruction takes effect during the step above, so this call finds no frame. The count
    // of 1 comes from this call alone, as the log held no such message before.
    bridge.GameLoose();
    EXPECT_EQ(Warnings("GameLoose"), 1);
}

TEST_F(GameBridgeTest, TheAudioControllerIsAvailableWhileOneLives) {
    GameManager& bridge = GameManager::Instance();
    EXPECT_FALSE(bridge.IsSFXControllerAvailable());
    GameObject* go = GameObject::Create("Audio");
    go->AddComponent<GDK_SFXController>();
    EXPECT_TRUE(bridge.IsSFXControllerAvailable());

    // A second controller removes itself; the first stays the instance.
    GameObject* copy = GameObject::Create("Audio copy");
    copy->AddComponent<GDK_SFXController>();
    h.Step();
    EXPECT_EQ(FindObjectsOfType<GDK_SFXController>().size(), 1u);

    // The count alone does not tell which controller survived. Destroying the first one does: had
    // the copy stayed instead, the bridge would still report a controller.
    Destroy(go);
    h.Step();
    EXPECT_FALSE(bridge.IsSFXControllerAvailable());
}

}  // namespace
}  // namespace simtest
