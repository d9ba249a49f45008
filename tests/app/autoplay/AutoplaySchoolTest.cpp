// The autoplay player on the school scene framed as the game frames it (the kit's gameplay layer over the
// school, the day started by the layer): it plays whole days of each task through the scripted input only,
// pays them into the saved coins, and stops with a clear failure when the game stands still.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/autoplay/AutoplayPlayer.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SchoolSceneBuilder.h"
#include "game/scenes/StartupScenes.h"
#include "game/simulation/GameManager.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "kit/gdk/KitScreens.h"
#include "kit/gdk/SaveData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using OrvikInteractive::RozoVuvOze::KitScreens;
using OrvikInteractive::RozoVuvOze::SaveData;

class AutoplaySchool : public ::testing::Test {
protected:
    void SetUp() override {
        SaveData::SetInstance(nullptr);
        engine::Resources::AddRoot(CLASSDAY_RESOURCE_DIR);
        GameManager::Instance();
    }
    void TearDown() override { SaveData::SetInstance(nullptr); }

    // The school; `task` forces the day's task.
    static SchoolScene BuildSchool(std::optional<TASKTYPE> task) {
        SchoolScene school = SchoolSceneBuilder::Build();
        if (task) {
            school.director->debug = true;
            school.director->currentTask = *task;
        }
        return school;
    }
    static KitScreens::GamePlayLayer AddGamePlayLayer(SchoolScene& school) {
        KitScreens::GamePlayLayer game = KitScreens::AddGamePlayLayer();
        game.frame->tsm = school.director;
        game.frame->EnableRewardSystem = true;
        game.frame->EnableSceneReload = true;
        game.frame->GameReward.BaseAmount = 50;
        game.frame->GameWinDelay = 2.0f;  // as the game has it: the exam goes on that long after its payout
        return game;
    }
    // The school alone with the gameplay layer shown.
    void LoadSchool(TASKTYPE task) {
        h.LoadScene(SchoolSceneBuilder::kSceneName, [task](engine::Scene&) {
            SchoolScene school = BuildSchool(task);
            AddGamePlayLayer(school).root->SetActive(true);
        });
    }

    // Steps until the player is done; false when it was still playing after `maxSeconds` of game clock.
    bool Play(AutoplayPlayer& player, double maxSeconds) {
        const double end = h.clock().Now() + maxSeconds;
        while (h.clock().Now() < end) {
            if (!player.Step(h.engine())) return true;
            h.Step();
        }
        return false;
    }

    std::string PlayerLines() {
        std::string out;
        for (const auto& line : h.log().lines())
            if (line.message.rfind("autoplay:", 0) == 0) out += line.message + "\n";
        return out;
    }
    std::string ErrorLines() {
        std::string out;
        for (const auto& line : h.log().lines())
            if (line.level >= engine::LogLevel::Error) out += line.message + "\n";
        return out;
    }

    testsupport::ScratchDataFolder data{"classday-autoplay"};
    testsupport::SceneHarness h{0.05f, 7};
};

struct DayCase {
    TASKTYPE task;
    float skill;
    double share;
    uint64_t seed = 3;
};

class AutoplaySchoolDay : public AutoplaySchool, public ::testing::WithParamInterface<DayCase> {};

TEST_P(AutoplaySchoolDay, PlaysTheDayToItsWinThroughTheControls) {
    const DayCase c = GetParam();
    LoadSchool(c.task);
    AutoplayOptions options;
    options.days = 1;
    options.skill = c.skill;
    options.seed = c.seed;
    AutoplayPlayer player(options, h.input());
    ASSERT_TRUE(Play(player, 900.0)) << "still playing";
    ASSERT_FALSE(player.failed()) << ErrorLines();
    ASSERT_EQ(player.days().size(), 1u);
    const DayRecord& day = player.days()[0];
    EXPECT_EQ(day.task, std::string(ToString(c.task)));
    EXPECT_NEAR(day.share, c.share, 1e-6) << PlayerLines();
    // The report's share is the share that was paid, even where the task's counters move on after the payout.
    EXPECT_EQ(day.cash, TeacherSimulationManager::Payout(1000, static_cast<float>(day.share))) << day.share;
    EXPECT_EQ(day.reward, 50) << "day 1 × the base amount";
    EXPECT_EQ(day.coins, day.cash + day.reward);
    EXPECT_EQ(SaveData::Instance()->Coins, day.coins);
    EXPECT_EQ(player.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tasks, AutoplaySchoolDay,
                         ::testing::Values(DayCase{TASKTYPE::EXAM, 1.0f, 1.0}, DayCase{TASKTYPE::QUESTION, 1.0f, 1.0},
                                           DayCase{TASKTYPE::TASKCHECK, 1.0f, 1.0},
                                           DayCase{TASKTYPE::QUESTION, 0.0f, 0.0},
                                           DayCase{TASKTYPE::TASKCHECK, 0.0f, 0.0},
                                           // A student cheats after the payout: caught 2 of 5 paid, 2 of 6 counted.
                                           DayCase{TASKTYPE::EXAM, 0.4f, 0.4, 5}));

// At 100 frames per second every other frame holds no physics step, where the classroom selections read the
// action key; the player's evenly paced presses must still open the door and collect the sheets.
TEST_F(AutoplaySchool, PlaysAHomeworkDayAtAHundredFramesPerSecond) {
    h.SetFrameSeconds(0.01f);
    LoadSchool(TASKTYPE::TASKCHECK);
    AutoplayOptions options;
    options.days = 1;
    options.seed = 3;
    AutoplayPlayer player(options, h.input());
    ASSERT_TRUE(Play(player, 900.0)) << "still playing";
    ASSERT_FALSE(player.failed()) << ErrorLines();
    ASSERT_EQ(player.days().size(), 1u);
    EXPECT_EQ(player.days()[0].task, std::string(ToString(TASKTYPE::TASKCHECK)));
    EXPECT_EQ(player.Finish(), 0);
}

TEST_F(AutoplaySchool, FromTheSplashThroughTheMenuIntoTwoDays) {
    // The game's own scenes: splash, loading screen, and the school with its menu and gameplay layers.
    RegisterGameScenes();
    ASSERT_TRUE(h.engine().LoadSceneImmediately(startup::kSplashScene));

    AutoplayOptions options;
    options.days = 2;
    options.seed = 11;
    AutoplayPlayer player(options, h.input());
    ASSERT_TRUE(Play(player, 1200.0)) << "still playing";
    ASSERT_FALSE(player.failed()) << ErrorLines();
    ASSERT_EQ(player.days().size(), 2u);
    const DayRecord& first = player.days()[0];
    const DayRecord& second = player.days()[1];
    EXPECT_EQ(first.day, 1);
    EXPECT_EQ(second.day, 2);
    EXPECT_EQ(first.coins, first.cash + startup::kWinRewardBase);
    EXPECT_EQ(second.reward, 2 * startup::kWinRewardBase) << "day 2 × the base amount";
    EXPECT_EQ(second.coins, first.coins + second.cash + second.reward);
    EXPECT_EQ(SaveData::Instance()->Coins, second.coins);
    EXPECT_EQ(SaveData::Instance()->Level, 3);
    EXPECT_TRUE(h.log().Contains("autoplay: day 2 begins"));
}

TEST_F(AutoplaySchool, AGameThatStandsStillFailsTheRunWithAStateDump) {
    h.LoadScene("Nowhere", [](engine::Scene&) { engine::GameObject::Create("Nothing"); });
    AutoplayOptions options;
    options.watchdogSeconds = 5.0f;
    AutoplayPlayer player(options, h.input());
    ASSERT_TRUE(Play(player, 30.0));
    EXPECT_TRUE(player.failed());
    EXPECT_NE(player.failure().find("watchdog: no progress for 5 game seconds"), std::string::npos) << player.failure();
    EXPECT_TRUE(h.log().Contains("state when it stopped"));
    EXPECT_TRUE(h.log().Contains("scene: Nowhere"));
    EXPECT_EQ(player.Finish(), 1);
}

}  // namespace
