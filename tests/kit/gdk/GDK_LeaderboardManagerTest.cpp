/*
 * Checks how the manager turns the configured leaderboards into its list of global ids, and how a
 * global id is translated for the platform the game runs on. Both tests write the leaderboards
 * into GameServicesSettings first, because that shared static list is what the manager and the
 * lookup read. One test goes through a live component, the other calls the static lookup under a
 * forced platform.
 */
#include "kit/gdk/GDK_LeaderboardManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/services/GameServicesSettings.h"
#include "tests/kit/gdk/GdkTestEnvironment.h"

namespace {

using engine::GameServicesSettings;
using engine::LeaderboardMetadata;
using engine::RuntimePlatform;
using OrvikInteractive::RozoVuvOze::GDK_LeaderboardManager;

class LeaderboardManagerTest : public kittest::GdkTest {
protected:
    GDK_LeaderboardManager* Make() {
        GDK_LeaderboardManager* made = nullptr;
        harness.Build(
            [&] { made = engine::GameObject::Create("Leaderboards")->AddComponent<GDK_LeaderboardManager>(); });
        // The list is filled when the manager starts, not when it is added, so one frame has to
        // run before callers read it.
        harness.Step();
        return made;
    }
};

TEST_F(LeaderboardManagerTest, ExtractGIDListsTheGlobalIdsInOrder) {
    GameServicesSettings::SetLeaderboards({{"most_days", "Most days", "ios.days", "android.days"},
                                           {"richest", "Richest teacher", "ios.coins", "android.coins"},
                                           {"best_quiz", "Best quiz", "", ""}});
    GDK_LeaderboardManager* manager = Make();
    EXPECT_EQ(manager->m_leaderboardGIDList, (std::vector<std::string>{"most_days", "richest", "best_quiz"}))
        << "filled when the manager starts";
    EXPECT_EQ(manager->MaxResults, 20);

    GameServicesSettings::SetLeaderboards({});
    // Called by hand because the manager has already started. It has to replace the three old ids,
    // not append to them.
    manager->ExtractGID();
    EXPECT_TRUE(manager->m_leaderboardGIDList.empty()) << "an empty list leaves no stale identifiers";
    EXPECT_EQ(manager->CreateLeaderboardWithGlobalID("most_days"), nullptr);
}

TEST_F(LeaderboardManagerTest, EachPlatformGetsItsStoresIdentifier) {
    GameServicesSettings::SetLeaderboards(
        {{"most_days", "Most days", "ios.days", "android.days"}, {"best_quiz", "Best quiz", "", ""}});
    // Desktop platforms get the global id itself, and so does a phone whose store id is empty. An
    // id that is not configured gives an empty string instead of being echoed back.
    const struct {
        RuntimePlatform platform;
        const char* globalId;
        const char* expected;
    } cases[] = {
        {RuntimePlatform::IPhonePlayer, "most_days", "ios.days"},
        {RuntimePlatform::Android, "most_days", "android.days"},
        {RuntimePlatform::LinuxPlayer, "most_days", "most_days"},
        {RuntimePlatform::WindowsPlayer, "most_days", "most_days"},
        {RuntimePlatform::IPhonePlayer, "best_quiz", "best_quiz"},  // no store id set: the global one
        {RuntimePlatform::Android, "best_quiz", "best_quiz"},
        {RuntimePlatform::Android, "unknown", ""},
    };
    for (const auto& k : cases) {
        engine::Application::SetPlatformOverride(k.platform);
        EXPECT_EQ(GDK_LeaderboardManager::GetPlatformLeaderboardID(k.globalId), k.expected)
            << engine::RuntimePlatformName(k.platform) << " " << k.globalId;
    }
}

}  // namespace
