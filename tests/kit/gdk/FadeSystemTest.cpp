/*
 * Checks that a requested scene load or layer switch waits until the overlay covers the screen and
 * that the screen clears afterwards. The tests advance engine frames through the harness and look
 * at the state before, at and after the covered moment. The fixture starts in scene A with one
 * fade system and records the name of each scene that becomes active from then on. LoadScene only
 * files a request; the change itself happens in later steps, so a test has to step before it can
 * see a result.
 */
#include "kit/gdk/FadeSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/gdk/FadeOverlay.h"
#include "platform/app/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using OrvikInteractive::RozoVuvOze::FadeOverlay;
using OrvikInteractive::RozoVuvOze::FadeSystem;

// StartWithFadeSystem has to run first in a test that uses the members below: until then fade is
// null, and OverlayAlpha reads through it.
class FadeSystemTest : public kittest::ScreensTest {
protected:
    // The first scene holds the run's fade system; "B" and "C" are plain scenes to fade to.
    void StartWithFadeSystem() {
        // The name is captured by value because the scene builder runs when the scene is loaded,
        // after this loop has ended.
        for (const char* name : {"B", "C"})
            SceneManager::RegisterScene(name,
                                        [name](engine::Scene&) { GameObject::Create(std::string(name) + " root"); });
        harness.LoadScene("A", [](engine::Scene&) { GameObject::Create("FadeSystem")->AddComponent<FadeSystem>(); });
        // Added after scene A was requested, so the list holds the scenes that were faded to and
        // not the starting one.
        SceneManager::activeSceneChanged().Add(
            this, 1, [this](engine::SceneInfo, engine::SceneInfo next) { loaded.push_back(next.name); });
        Step();
        fade = FadeSystem::Instance();
        ASSERT_NE(fade, nullptr);
    }
    float OverlayAlpha() const { return fade->fadeAnim->GetComponent<engine::CanvasGroup>()->alpha; }
    std::string Active() const { return SceneManager::GetActiveSceneInfo().name; }

    FadeSystem* fade = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(FadeSystemTest, TwoLoadsDuringOneFadeOutBothCompleteThereAndTheLaterSceneIsLoaded) {
    StartWithFadeSystem();
    // Both requests fall into the same fade-out. Each adds a handler, while the scene name is a
    // single value that the second request replaces, so both handlers finish on C.
    fade->LoadScene("B");
    StepSeconds(0.2);
    fade->LoadScene("C");
    EXPECT_EQ(fade->OnSceneLoaded.size(), 2u);
    EXPECT_EQ(Active(), "A") << "nothing changes before the screen is covered";

    ASSERT_TRUE(harness.StepUntil([&] { return Active() == "C"; }, 2.0));
    EXPECT_EQ(loaded, std::vector<std::string>{"C"}) << "scene B is never loaded";
    EXPECT_TRUE(fade->OnSceneLoaded.empty()) << "both handlers ran and left";
    EXPECT_TRUE(fade->SceneName.empty());
    EXPECT_EQ(FadeSystem::Instance(), fade) << "the fade system survives the load";

    // The fade-in clears the screen, and no stray second fade-out follows.
    StepSeconds(3.0);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);
    EXPECT_EQ(fade->fadeAnim->currentStateName(), FadeOverlay::kClearState);
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(FadeSystemTest, LayerSwitchHappensUnderTheCoveredScreenAndIsNotReplayedLater) {
    StartWithFadeSystem();
    GameObject* menu = GameObject::Create("Menu");
    GameObject* game = GameObject::Create("Game");
    game->SetActive(false);

    fade->LoadScene(menu, game);
    // -1 means that no sample was taken yet. The condition runs repeatedly while stepping, and
    // this keeps the alpha of the first moment the game layer is seen active.
    float alphaAtSwitch = -1.0f;
    ASSERT_TRUE(harness.StepUntil(
        [&] {
            if (game->activeSelf() && alphaAtSwitch < 0.0f) alphaAtSwitch = OverlayAlpha();
            return game->activeSelf();
        },
        2.0));
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FLOAT_EQ(alphaAtSwitch, 1.0f) << "the switch is made while the overlay covers the screen";
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);

    // A later fade without objects must not hide the menu again.
    menu->SetActive(true);
    // The objects of the earlier request must have been forgotten by now; if they were kept, this
    // fade would hide the menu a second time.
    fade->LoadScene();
    StepSeconds(2.0);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(game->activeSelf());
    EXPECT_EQ(Active(), "A");
}

TEST_F(FadeSystemTest, FadesRunWhilePausedAtTheConfiguredSpeed) {
    // The speed is set before the fade system is built. One half lasts 1 / 2.0 = 0.5 s, so scene A
    // is still active at 0.4 s and B is active at 0.6 s.
    settings().FadeSpeed = 2.0f;  // each half takes 0.5 s
    StartWithFadeSystem();
    // With the time scale at 0 no game time passes, so the fade can finish only if it runs on real
    // time.
    engine::Time::SetTimeScale(0.0f);
    Step();
    fade->LoadScene("B");
    StepSeconds(0.4);
    EXPECT_EQ(Active(), "A");
    StepSeconds(0.2);
    EXPECT_EQ(Active(), "B");
}

TEST_F(FadeSystemTest, OneFadeSystemPerRunWithTheFaderOfTheOrientation) {
    struct Case {
        engine::ScreenOrientation orientation;
        const char* fader;
    };
    for (const Case& c : {Case{engine::ScreenOrientation::LandscapeLeft, "Fader (Landscape)"},
                          Case{engine::ScreenOrientation::Portrait, "Fader (Portrait)"}}) {
        SCOPED_TRACE(c.fader);
        // The orientation has to be set before the build, which is when the matching fader is
        // chosen.
        engine::Screen::SetOrientation(c.orientation);
        FadeSystem* first = nullptr;
        harness.Build([&] { first = GameObject::Create("FadeSystem")->AddComponent<FadeSystem>(); });
        ASSERT_EQ(FadeSystem::Instance(), first);
        ASSERT_TRUE(first->fadeAnim);
        EXPECT_EQ(first->fadeAnim->gameObject()->name, c.fader);
        EXPECT_FLOAT_EQ(first->fadeAnim->speed, settings().FadeSpeed);

        // A second fade system removes its own object and leaves the first one as the instance.
        GameObject* second = nullptr;
        harness.Build([&] { second = GameObject::Create("FadeSystem")->AddComponent<FadeSystem>()->gameObject(); });
        EXPECT_TRUE(second->IsDestroyed());
        EXPECT_EQ(FadeSystem::Instance(), first);

        // Leaves no instance behind, so the next orientation can build its own; without this its
        // fade system would be the surplus one.
        engine::Destroy(first->gameObject());
        Step();
        EXPECT_EQ(FadeSystem::Instance(), nullptr);
    }
}

}  // namespace
