// The kit's screens put together as the game's scenes put them: from the splash scene through the loading
// scene into the game scene's menu, a played day to its win dialog, and on into the next day.
#include "kit/gdk/KitScreens.h"

#include <gtest/gtest.h>

#include "kit/gdk/FadeSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using OrvikInteractive::RozoVuvOze::FadeSystem;
using OrvikInteractive::RozoVuvOze::GDK_GamePlay;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;
using OrvikInteractive::RozoVuvOze::KitScreens;
using OrvikInteractive::RozoVuvOze::LoadingTypes;
using OrvikInteractive::RozoVuvOze::SaveData;
using OrvikInteractive::RozoVuvOze::SoundType;

class KitScreensFlowTest : public kittest::ScreensTest {
protected:
    void SetUp() override {
        DefineAllPlacements();
        SceneManager::RegisterScene("LoadingScreen",
                                    [](engine::Scene&) { KitScreens::AddLoadingScreen(LoadingTypes::Bar, 1.0f); });
        SceneManager::RegisterScene("SchoolScene", [this](engine::Scene&) {
            menu = KitScreens::AddMainMenuLayer({});
            game = KitScreens::AddGamePlayLayer();
            GDK_GamePlay* frame = game.frame;
            frame->tsm = GameObject::Create("Director")->AddComponent<kittest::FakeDirector>();
            frame->EnableStartCounter = true;
            frame->EnableSceneReload = true;
            frame->EnableRewardSystem = true;
            frame->GameReward.BaseAmount = 50;
            frame->GameWinDelay = 2.0f;
            KitScreens::AddInterfaceController(menu.root, game.root);
        });
        harness.LoadScene("Splash", [](engine::Scene&) {
            // What the game bridge does on its first use.
            GameObject::Create("FadeSystem")->AddComponent<FadeSystem>();
            GDK_SFXController::Create();
            KitScreens::AddSplashScreen("Classday", "A school day", 3.0f);
        });
    }
    std::string Active() const { return SceneManager::GetActiveSceneInfo().name; }
    bool MenuOpen() const { return Active() == "SchoolScene" && menu.root && menu.root->activeInHierarchy(); }

    KitScreens::MainMenuLayer menu;
    KitScreens::GamePlayLayer game;
};

TEST_F(KitScreensFlowTest, FromTheSplashToTheNextDay) {
    Step();
    GDK_SFXController* audio = GDK_SFXController::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->SFXAudioSource->clip, audio->SplashScreen) << "the splash sound";
    ASSERT_NE(SaveData::Instance(), nullptr) << "the splash had the save record loaded";

    StepSeconds(2.5);
    EXPECT_EQ(Active(), "Splash");
    ASSERT_TRUE(harness.StepUntil([&] { return Active() == "LoadingScreen"; }, 3.0));
    ASSERT_TRUE(harness.StepUntil([&] { return MenuOpen(); }, 20.0));
    EXPECT_EQ(menu.menu->dayText->text, "Day: 1");
    EXPECT_EQ(ads->Count("ShowAds:MainMenu"), 0);

    // Start the day: the fade covers the switch, the counter runs, the director starts.
    StepSeconds(1.0);
    Click(menu.play);
    ASSERT_TRUE(harness.StepUntil([&] { return game.root->activeSelf(); }, 3.0));
    EXPECT_FALSE(menu.root->activeSelf());
    EXPECT_EQ(static_cast<kittest::FakeDirector*>(game.frame->tsm.get())->starts, 1);
    EXPECT_EQ(game.frame->StartCounterText->text, "3");
    ASSERT_TRUE(harness.StepUntil([&] { return bridge().counterCompletions == 1; }, 5.0));

    // The game reports the win; the dialog follows its delay and pays day × 50.
    game.frame->GameWin();
    ASSERT_TRUE(harness.StepUntil([&] { return game.frame->GameWinDialogue->activeSelf(); }, 3.0));
    EXPECT_EQ(game.frame->RewardText->text, "50");
    EXPECT_EQ(SaveData::Instance()->Level, 2);
    EXPECT_EQ(SaveData::Instance()->Coins, 50);
    EXPECT_EQ(ads->Count("ShowAds:LevelComplete"), 1);

    // Next day: the scene reloads straight onto the gameplay layer.
    StepSeconds(0.5);
    Click(game.winNext);
    ASSERT_TRUE(harness.StepUntil(
        [&] { return game.root && game.root->activeInHierarchy() && game.frame->DayText->text == "Day: 2"; }, 5.0));
    EXPECT_FALSE(menu.root->activeSelf());
    EXPECT_FALSE(bridge().ReloadGame);
    EXPECT_FALSE(game.frame->GameEnded);

    // And back to the menu, which now asks for its full-screen ad.
    StepSeconds(5.0);
    game.frame->PauseGame();
    Step();
    Click(game.pauseMenu);
    ASSERT_TRUE(harness.StepUntil([&] { return MenuOpen(); }, 5.0));
    EXPECT_EQ(menu.menu->dayText->text, "Day: 2");
    EXPECT_EQ(menu.menu->cashText->text, "50");
    EXPECT_EQ(ads->Count("ShowAds:MainMenu"), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
