/*
 * Runs the loading screen from its first frame until the game scene has taken its place, and
 * checks the indicator, the ads asked for and the change of music. Start registers a small game
 * scene, loads a scene with a fade system and the loading screen, and keeps the widgets in
 * loading. The tests then step frames until the screen reports completion or the active scene
 * changes. The length of the load is steered through SceneManager, and the scene to come next is
 * read from the bridge.
 */
#include "kit/gdk/GDK_LoadingScreen.h"

#include <gtest/gtest.h>

#include "kit/gdk/FadeSystem.h"
#include "kit/gdk/KitScreens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using OrvikInteractive::RozoVuvOze::FadeSystem;
using OrvikInteractive::RozoVuvOze::GDK_LoadingScreen;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;
using OrvikInteractive::RozoVuvOze::KitScreens;
using OrvikInteractive::RozoVuvOze::LoadingTypes;
using OrvikInteractive::RozoVuvOze::Scenes;

class LoadingScreenTest : public kittest::ScreensTest {
protected:
    void Start(LoadingTypes type) {
        DefineAllPlacements();
        // The game scene must be registered before the loading scene runs, since the screen loads
        // it by this name.
        SceneManager::RegisterScene(GDK_LoadingScreen::kGameScene,
                                    [](engine::Scene&) { GameObject::Create("School"); });
        harness.LoadScene("LoadingScreen", [&](engine::Scene&) {
            GameObject::Create("FadeSystem")->AddComponent<FadeSystem>();
            loading = KitScreens::AddLoadingScreen(type, 0.5f);
        });
        Step();
    }
    std::string Active() const { return SceneManager::GetActiveSceneInfo().name; }

    KitScreens::Loading loading;
};

TEST_F(LoadingScreenTest, ShowsItsIndicatorAndAdsThenActivatesTheGameSceneOnceReady) {
    for (LoadingTypes type : {LoadingTypes::Bar, LoadingTypes::Icon}) {
        SCOPED_TRACE(type == LoadingTypes::Bar ? "bar" : "icon");
        // The same ad log serves both passes, so without this the counts of the second pass would
        // include the first.
        ads->Clear();
        Start(type);
        EXPECT_EQ(loading.bar->activeSelf(), type == LoadingTypes::Bar);
        EXPECT_EQ(loading.icon->activeSelf(), type == LoadingTypes::Icon);
        EXPECT_FLOAT_EQ(loading.barFill->fillAmount(), 0.0f);
        EXPECT_EQ(ads->Count("ShowAds:LoadingScreen"), 1);
        EXPECT_EQ(ads->Count("ShowCrosspromoNativeAd"), 1);

        ASSERT_TRUE(harness.StepUntil([&] { return Active() == GDK_LoadingScreen::kGameScene; }, 15.0));
        EXPECT_EQ(ads->Count("HideCrosspromoNativeAd"), 1);
        EXPECT_EQ(ads->Count("HideBanner"), 1);
    }
}

TEST_F(LoadingScreenTest, TheBarNeverActivatesWhileTheLoadReportsLessThanNineTenths) {
    SceneManager::SetAsyncLoadFrames(1000000);  // the load crawls
    Start(LoadingTypes::Bar);
    GDK_LoadingScreen* screen = loading.screen;
    // At 60 frames a second this is 1,800 frames out of the million the load needs, so progress
    // stays far below 0.9 and the screen has to keep waiting.
    StepSeconds(30.0);
    ASSERT_TRUE(screen->Async);
    EXPECT_LT(screen->Async->progress, 0.9f);
    EXPECT_GE(loading.barFill->fillAmount(), 0.0f);
    EXPECT_FALSE(screen->LevelLoadComplete);
    EXPECT_EQ(Active(), "LoadingScreen");

    // Once the load is ready, the activation follows and replaces the loading scene.
    SceneManager::SetAsyncLoadFrames(3);
    // No second load is started, so the new frame count must reach the one already running.
    // Completion and the scene switch are separate moments, hence the two waits.
    ASSERT_TRUE(harness.StepUntil([&] { return screen->LevelLoadComplete; }, 30.0));
    EXPECT_GE(loading.barFill->fillAmount(), 0.98f);
    EXPECT_GE(screen->Async->progress, 0.9f);
    ASSERT_TRUE(harness.StepUntil([&] { return Active() == GDK_LoadingScreen::kGameScene; }, 5.0));
}

TEST_F(LoadingScreenTest, SwitchesToTheGameplayMusicOnlyWhenGameplayComesNext) {
    for (Scenes next : {Scenes::MainMenu, Scenes::GamePlay}) {
        SCOPED_TRACE(ToString(next));
        GDK_SFXController* audio = GDK_SFXController::Instance();
        // The controller can outlive a scene change, so the second pass may find the one made in
        // the first.
        if (!audio) harness.Build([&] { audio = GDK_SFXController::Create(); });
        Step();
        audio->PlayMusicLoop(OrvikInteractive::RozoVuvOze::SoundType::MenusMusic);
        // Set by hand so that both passes start from the same flag, and a cleared flag can come
        // only from the loading screen.
        audio->Initialized = true;
        bridge().NextSceneToLoad = next;
        Start(LoadingTypes::Bar);
        ASSERT_TRUE(harness.StepUntil([&] { return loading.screen && loading.screen->LevelLoadComplete; }, 15.0));
        Step();
        EXPECT_EQ(audio->Initialized, next != Scenes::GamePlay);
        // The flag drops at once, but the clip changes only halfway through a cross-fade, so the
        // music is given three seconds before it is checked.
        StepSeconds(3.0);
        EXPECT_EQ(audio->BGAudioSource->clip == audio->GamePlayMusic, next == Scenes::GamePlay);
    }
}

}  // namespace
