/*
 * Checks which of the menu and gameplay layers shows after a start, a restart or a return to the
 * menu, and that the time scale is reset on the way. Start registers a small scene and loads it;
 * the tests then call the controller and step frames until the switch is done. A real reload is
 * told from a switch in place by the scene's handle, and a flag on the bridge decides whether a
 * reload opens on the gameplay.
 */
#include "kit/gdk/GDK_InterfaceController.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/gdk/FadeSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using OrvikInteractive::RozoVuvOze::FadeSystem;
using OrvikInteractive::RozoVuvOze::GDK_InterfaceController;
using OrvikInteractive::RozoVuvOze::Scenes;

// A game scene with its two layers; the fade system comes along once and survives the reloads.
class InterfaceControllerTest : public kittest::ScreensTest {
protected:
    void Start() {
        // This runs on every load, so a reload brings a new controller and new layers. The helpers
        // below therefore look the controller up at each call and keep no pointer to it.
        SceneManager::RegisterScene("SchoolScene", [](engine::Scene&) {
            if (!FadeSystem::Instance()) GameObject::Create("FadeSystem")->AddComponent<FadeSystem>();
            GameObject* menu = GameObject::Create("MainMenu");
            GameObject* game = GameObject::Create("GamePlay");
            auto* controller = GameObject::Create("Controller")->AddComponent<GDK_InterfaceController>();
            controller->MainMenu = menu;
            controller->GamePlay = game;
        });
        harness.engine().LoadSceneImmediately("SchoolScene");
        Step();
    }
    GDK_InterfaceController& controller() { return *GDK_InterfaceController::Instance(); }
    bool MenuShown() { return controller().MainMenu->activeSelf(); }
    bool GameShown() { return controller().GamePlay->activeSelf(); }
    // The name stays the same across a reload but the handle changes, so the handle is what
    // reveals one.
    int SceneHandle() { return SceneManager::GetActiveSceneInfo().handle; }
};

TEST_F(InterfaceControllerTest, OpensOnTheMenuAndARestartOpensOnTheGameplayOnce) {
    Start();
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(GameShown());

    // The play-again button with a scene reload.
    const int before = SceneHandle();
    // The flag works for one reload: it makes the new scene open on the gameplay and is false
    // again afterwards.
    bridge().ReloadGame = true;
    controller().ReloadGamePlay(true);
    ASSERT_TRUE(harness.StepUntil([&] { return SceneHandle() != before; }, 3.0));
    Step();
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(GameShown());
    EXPECT_FALSE(bridge().ReloadGame);

    // The next reload is an ordinary one again.
    const int second = SceneHandle();
    controller().ReloadScene();
    ASSERT_TRUE(harness.StepUntil([&] { return SceneHandle() != second; }, 3.0));
    Step();
    EXPECT_TRUE(MenuShown());
}

TEST_F(InterfaceControllerTest, BackToTheMenuOnlyFromTheGameplayScene) {
    Start();
    controller().StartGamePlay();
    ASSERT_TRUE(harness.StepUntil([&] { return GameShown(); }, 3.0));

    const int before = SceneHandle();
    // For these four the call must do nothing; two seconds leave time for a delayed reload to
    // show.
    for (Scenes other : {Scenes::SplashScreen, Scenes::MainMenu, Scenes::LoadingScreen, Scenes::PlayerSelection}) {
        controller().StartMainMenu(other);
        StepSeconds(2.0);
        EXPECT_EQ(SceneHandle(), before) << ToString(other);
    }
    // Set although the target is the menu: a restart request still pending must not turn this
    // reload into a gameplay start.
    bridge().ReloadGame = true;
    controller().StartMainMenu(Scenes::GamePlay);
    ASSERT_TRUE(harness.StepUntil([&] { return SceneHandle() != before; }, 3.0));
    Step();
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(GameShown());
}

TEST_F(InterfaceControllerTest, EverySwitchResetsTheTimeScaleFadingOrNot) {
    // Start loads the scene anew in each round, so the second also begins on the menu.
    for (bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "with fades" : "without fades");
        settings().FadeTransition = fading;
        Start();
        engine::Time::SetTimeScale(0.01f);  // paused
        Step();

        controller().StartGamePlay();
        Step();
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), settings().DefaultTimeScale);
        // After one frame the layer shows only without fades; with them it has to show by the end
        // of the two seconds below.
        EXPECT_EQ(GameShown(), !fading) << "without fades the layers switch at once";
        StepSeconds(2.0);
        EXPECT_TRUE(GameShown());
        EXPECT_FALSE(MenuShown());

        // Switching the gameplay layer off and on restarts it in place.
        engine::Time::SetTimeScale(0.0f);
        Step();
        // Passing false switches the layer and keeps the scene, so the handle must come out
        // unchanged.
        const int scene = SceneHandle();
        controller().ReloadGamePlay(false);
        StepSeconds(2.0);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), settings().DefaultTimeScale);
        EXPECT_TRUE(GameShown());
        EXPECT_EQ(SceneHandle(), scene);
    }
}

}  // namespace
