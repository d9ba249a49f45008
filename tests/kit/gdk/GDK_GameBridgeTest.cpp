/*
 * Checks the adapter through which the kit reaches the game, and the bridge the kit falls back on
 * when no adapter is installed. With the adapter, calls and fields lead to the game's own bridge.
 * Without it, Current() supplies a bridge of the kit's own that loads the save data itself.
 */
#include "kit/gdk/GDK_GameBridge.h"

#include <gtest/gtest.h>

#include "kit/gdk/GDK_SFXController.h"
#include "platform/engine/GameObject.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using engine::GameObject;
using OrvikInteractive::RozoVuvOze::GDK_GameBridge;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;
using OrvikInteractive::RozoVuvOze::SaveData;

class GameBridgeTest : public kittest::ScreensTest {};

TEST_F(GameBridgeTest, TheInstalledAdapterForwardsToTheGamesBridgeAndDirector) {
    ASSERT_TRUE(GDK_GameBridge::IsInstalled());
    GDK_GameBridge& kit = GDK_GameBridge::Current();
    // PlayCount() returns a reference, so this assignment writes into the game's bridge.
    kit.PlayCount() = 3;
    kit.UpdateScore(5);
    EXPECT_EQ(bridge().PlayCount, 3);
    EXPECT_EQ(bridge().Score, 5);
    // The addresses are compared because it must be the same event: a handler added through the
    // kit has to hear what the game raises.
    EXPECT_EQ(&kit.OnGameInitialized(), &bridge().OnGameInitialized);
    kit.GameWin();
    EXPECT_EQ(bridge().wins, 1);

    // The director: the one given, else the one in the loaded scenes, else none.
    EXPECT_FALSE(kit.StartGame(nullptr));
    kittest::FakeDirector *given = nullptr, *found = nullptr;
    harness.Build([&] {
        given = GameObject::Create("Given")->AddComponent<kittest::FakeDirector>();
        found = GameObject::Create("Found")->AddComponent<kittest::FakeDirector>();
    });
    EXPECT_TRUE(kit.StartGame(found));
    EXPECT_EQ(found->starts, 1);
    // With null the loaded scenes are searched, and the director built first is started.
    EXPECT_TRUE(kit.StartGame(nullptr));
    EXPECT_EQ(given->starts, 1);

    // The audio controller got its three bridge calls too.
    const auto audio = GDK_SFXController::gameBridge();
    EXPECT_TRUE(audio.subscribe && audio.unsubscribe && audio.initializeGame);
}

TEST_F(GameBridgeTest, WithoutTheGameTheKitKeepsItsOwnBridgePerEngine) {
    GDK_GameBridge::Install(nullptr);
    GDK_GameBridge& own = GDK_GameBridge::Current();
    EXPECT_TRUE(log().Contains(GDK_GameBridge::kStandaloneMessage));
    EXPECT_TRUE(own.FirstLaunch());
    int raised = 0;
    own.OnGameInitialized().Add(this, 1, [&] { ++raised; });
    own.InitializeGame();
    auto first = SaveData::Instance();
    ASSERT_NE(first, nullptr);
    own.InitializeGame();
    EXPECT_EQ(SaveData::Instance(), first) << "loaded the first time only";
    EXPECT_EQ(raised, 2) << "raised every time";
    EXPECT_FALSE(own.StartGame(nullptr));
    // The handler refers to the local counter, so it must be gone before the test returns.
    own.OnGameInitialized().Remove(this, 1);
}

}  // namespace
