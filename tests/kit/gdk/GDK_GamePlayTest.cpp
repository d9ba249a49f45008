/*
 * Plays whole days on the gameplay frame and checks what the player sees, what is saved, which ad
 * calls go out and when a review is asked for. The fixture sets a known day and coin count, builds
 * the layer and keeps a pointer to its frame. Switching the layer off and on starts a day, and
 * GameWin or GameLoose ends it. Tests then step the harness past the frame's delays and read the
 * dialogues, the save data, the recorded ad calls and the bridge's counters. Values that a start
 * resets, such as the score, have to be set after StartDay.
 */
#include "kit/gdk/GDK_GamePlay.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kit/gdk/GDK_RatingPlugin.h"
#include "kit/gdk/KitScreens.h"
#include "platform/engine/GameObject.h"
#include "platform/services/ReviewRequest.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using engine::GameObject;
using OrvikInteractive::RozoVuvOze::GDK_GamePlay;
using OrvikInteractive::RozoVuvOze::GDK_RatingPlugin;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::KitScreens;
using OrvikInteractive::RozoVuvOze::RewardMultipliers;
using OrvikInteractive::RozoVuvOze::SaveData;

// The gameplay layer built by the kit, over a director stand-in, on day 4 with 100 coins.
class GamePlayTest : public kittest::ScreensTest {
protected:
    void SetUp() override {
        DefineAllPlacements();
        // The expected amounts below derive from these two numbers: a base reward of 50 multiplied
        // by day 4 pays 200, which takes 100 coins to 300.
        Progress(4, 100);
        harness.Build([&] {
            director = GameObject::Create("Director")->AddComponent<kittest::FakeDirector>();
            layer = KitScreens::AddGamePlayLayer();
            frame = layer.frame;
            frame->tsm = director;
        });
    }
    // Opens the gameplay layer (a new day) and lets its first frame pass.
    void StartDay() {
        // Switching off first makes the next line a real change of state. On a layer that is
        // already active, SetActive(true) alone would start no new day.
        layer.root->SetActive(false);
        layer.root->SetActive(true);
        Step();
    }
    // An unassigned reference counts as hidden, so a false result does not prove that the object
    // exists. Only the object's own flag is read, not whether its parents are active.
    bool Shown(const engine::Ref<GameObject>& object) const { return object && object->activeSelf(); }
    int Reviews() const { return engine::ReviewRequest::requestCount(); }
    // Goes through Instance() on each call, so it follows a test that swaps the save data with
    // SetInstance.
    int Saved(int SaveData::*member) const { return (*SaveData::Instance()).*member; }

    kittest::FakeDirector* director = nullptr;
    KitScreens::GamePlayLayer layer;
    // Points into the current layer, so a test that builds another layer has to set it again
    // before using it.
    GDK_GamePlay* frame = nullptr;
};

TEST_F(GamePlayTest, StartingTheDayResetsTheFrameAndStartsTheDirector) {
    frame->EnableStartCounter = false;
    // A leftover score from an earlier day, there to show that the start clears it.
    bridge().Score = 40;
    StartDay();
    EXPECT_EQ(director->starts, 1);
    EXPECT_EQ(bridge().registerCalls, 1);
    EXPECT_EQ(bridge().Score, 0);
    EXPECT_EQ(frame->DayText->text, "Day: 4");
    EXPECT_EQ(frame->CashText->text, "100");
    EXPECT_FALSE(Shown(frame->StartCounterObject));
    EXPECT_FALSE(Shown(frame->ScorePanel));
    for (auto* hidden : {&frame->PauseDialogue, &frame->GameWinDialogue, &frame->GameLooseDialogue, &frame->RewardPanel,
                         &frame->ReviveButton})
        EXPECT_FALSE(Shown(*hidden));
    // Compares the whole list, so an extra call or a changed order fails as well as a missing one.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"HideBanner", "LevelStartEvent:4", "SceneLoadEvent:GamePlay/4"}));
    EXPECT_TRUE(log().Contains(GDK_GamePlay::kNoPlayers));
}

TEST_F(GamePlayTest, ShowsTheChosenPlayerAndHidesTheOthers) {
    std::vector<GameObject*> teachers;
    for (const char* name : {"Ms Hart", "Mr Okafor", "Ms Lind"}) {
        teachers.push_back(GameObject::Create(name));
        frame->Players.push_back({teachers.back()});
    }
    frame->DeactivateOnStart = true;
    frame->RandomSpawn = true;
    // With a single spawn point the random choice has one possible outcome, so the position can be
    // checked exactly.
    frame->SpawnPoints = {{{5.0f, 0.0f, 2.0f}, engine::Quat::identity()}};
    // A zero-based index into Players: 1 selects the second entry, "Mr Okafor".
    bridge().CurrentPlayer = 1;
    StartDay();
    EXPECT_FALSE(teachers[0]->activeSelf());
    EXPECT_TRUE(teachers[1]->activeSelf());
    EXPECT_FALSE(teachers[2]->activeSelf());
    EXPECT_EQ(frame->currentPlayerObj.get(), teachers[1]);
    EXPECT_EQ(teachers[1]->transform()->position(), engine::Vector3(5.0f, 0.0f, 2.0f));
    EXPECT_EQ(frame->Players[1].GetPlayerName(), "Mr Okafor");
    EXPECT_EQ(GDK_GamePlay::PlayerAttributes{}.GetPlayerName(), "No Player Assigned !");
}

TEST_F(GamePlayTest, TheStartCounterCountsOnRealTimeEvenWhilePaused) {
    frame->EnableStartCounter = true;
    StartDay();
    // Game time stands still from here, so a counter that waited on scaled time would stay at "3".
    engine::Time::SetTimeScale(0.0f);
    // The first label is read before any full second has passed. The list therefore holds the text
    // at 0, 1, 2 and 3 seconds, and "GO" stays up for one more second before the object is hidden.
    std::vector<std::string> seen{frame->StartCounterText->text};
    for (int second = 1; second <= 3; ++second) {
        StepSeconds(1.0);
        seen.push_back(frame->StartCounterText->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "GO"}));
    EXPECT_TRUE(Shown(frame->StartCounterObject));
    EXPECT_EQ(bridge().counterCompletions, 0);
    StepSeconds(1.0);
    EXPECT_FALSE(Shown(frame->StartCounterObject));
    EXPECT_EQ(bridge().counterCompletions, 1) << "the bridge hears of it 4 seconds after the start";
}

// A win multiplies the base of 50 by the day or by the score: 50 x 4 = 200 and 50 x 7 = 350. A
// loss pays the plain 50 even with the Level multiplier set, and the day does not advance. The 200
// also shows that the multiplier is the day just played, since the next day would give 250.
TEST_F(GamePlayTest, ADayEndsOnceAndPaysItsRewardOnce) {
    struct Case {
        const char* name;
        bool win;
        RewardMultipliers multiplier;
        int score;
        int reward;
        int dayAfter;
    };
    for (const Case& c : {Case{"win by day", true, RewardMultipliers::Level, 0, 200, 5},
                          Case{"win by score", true, RewardMultipliers::Score, 7, 350, 5},
                          Case{"loss", false, RewardMultipliers::Level, 0, 50, 4}}) {
        SCOPED_TRACE(c.name);
        // Puts day and coins back, because the case before has changed both.
        Progress(4, 100);
        frame->EnableRewardSystem = true;
        frame->GameReward.BaseAmount = 50;
        frame->GameReward.MultiplierCondition = c.multiplier;
        frame->GameWinDelay = frame->GameLooseDelay = 1.0f;
        StartDay();
        // Set after StartDay, which resets the score to 0 and would wipe out the 7 of the second
        // case.
        bridge().Score = c.score;

        if (c.win)
            frame->GameWin();
        else
            frame->GameLoose();
        // The day is already over, so these two calls must do nothing. A second payment would show
        // in the coins, and a second ending in the other dialogue or in the day.
        frame->GameWin();
        frame->GameLoose();
        StepSeconds(0.5);
        EXPECT_FALSE(Shown(c.win ? frame->GameWinDialogue : frame->GameLooseDialogue)) << "the delay holds it back";
        // Brings the total to 1.5 seconds, past the delay of 1 second.
        StepSeconds(1.0);
        EXPECT_TRUE(Shown(c.win ? frame->GameWinDialogue : frame->GameLooseDialogue));
        EXPECT_FALSE(Shown(c.win ? frame->GameLooseDialogue : frame->GameWinDialogue));
        EXPECT_TRUE(Shown(frame->RewardPanel));
        EXPECT_EQ(frame->RewardText->text, std::to_string(c.reward));
        EXPECT_EQ(Saved(&SaveData::Coins), 100 + c.reward);
        EXPECT_EQ(Saved(&SaveData::Level), c.dayAfter);

        // What was saved is what a new start reads.
        SaveData::SetInstance(std::make_shared<SaveData>());
        GDK_SaveSystem::LoadProgress();
        EXPECT_EQ(Saved(&SaveData::Coins), 100 + c.reward);
        EXPECT_EQ(Saved(&SaveData::Level), c.dayAfter);
    }
}

// A save forged with its progress at the limits of an int: winning and paying keep it there, and the
// review rule reads a saved interval of any value (it lies outside the digest) without overflowing.
TEST_F(GamePlayTest, ProgressAtTheLimitsOfAnIntStaysThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Progress(kMax, kMax)->RateCounter = std::numeric_limits<int>::min();
    // Saving through the normal path gives the extreme values a matching digest, so the load that
    // follows accepts them. The ASSERT on Level confirms this before the test goes on.
    ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
    SaveData::SetInstance(std::make_shared<SaveData>());
    GDK_SaveSystem::LoadProgress();
    ASSERT_EQ(Saved(&SaveData::Level), kMax);
    frame->EnableRewardSystem = true;
    frame->GameReward.BaseAmount = 50;
    frame->GameReward.MultiplierCondition = RewardMultipliers::Level;
    frame->GameWinDelay = 0.1f;
    const int before = Reviews();
    StartDay();
    frame->GameWin();
    StepSeconds(0.5);
    // Day, reward and coins saturate: one more day, 50 times the day and the sum with the coins
    // would each pass the largest int, and all three stay at it.
    EXPECT_EQ(Saved(&SaveData::Level), kMax);
    EXPECT_EQ(Saved(&SaveData::Coins), kMax);
    EXPECT_EQ(frame->RewardText->text, std::to_string(kMax));
    EXPECT_EQ(Reviews(), before);

    SaveData::SetInstance(std::make_shared<SaveData>());
    GDK_SaveSystem::LoadProgress();
    EXPECT_EQ(Saved(&SaveData::Level), kMax) << "and so it is saved";
}

// A prompt comes on a win when PlayCount + 1 reaches the interval. With a first interval of 2, the
// lost play raises PlayCount to 1 and the next win makes it 2, so it asks and sets PlayCount back
// to 0. After that the interval is 3, and wins entered at PlayCount 2 and 5 ask, as 3 and 6 are
// its multiples.
TEST_F(GamePlayTest, ReviewRuleAsksAtTheRightPlays) {
    frame->FirstRateDisplayInterval = 2;
    frame->RateCounter = 3;

    // A fresh process: the first play is lost, the win that ends the second play asks.
    StartDay();
    frame->GameLoose();
    EXPECT_EQ(bridge().PlayCount, 1);
    StartDay();
    int before = Reviews();
    frame->GameWin();
    EXPECT_EQ(Reviews() - before, 1);
    EXPECT_EQ(bridge().PlayCount, 0);
    EXPECT_TRUE(frame->firstReviewAsked);

    // From then on every RateCounter-th play: at PlayCount 2, 5, ...
    std::vector<int> askedAt;
    for (int i = 0; i < 6; ++i) {
        StartDay();
        // Read before GameWin, because the win itself moves PlayCount on.
        const int playCount = bridge().PlayCount;
        before = Reviews();
        frame->GameWin();
        if (Reviews() > before) askedAt.push_back(playCount);
    }
    EXPECT_EQ(askedAt, (std::vector<int>{2, 5}));

    // After the player rated, the saved interval rules in every later run.
    GDK_RatingPlugin::OnRateUsPressed().Invoke();
    EXPECT_EQ(Saved(&SaveData::RateCounter), 10);
    askedAt.clear();
    // Starts the count over as a new run would, while the frame still remembers its first prompt.
    // With the saved interval of 10, the one prompt in twelve wins comes at PlayCount 9.
    bridge().PlayCount = 0;
    for (int i = 0; i < 12; ++i) {
        StartDay();
        const int playCount = bridge().PlayCount;
        before = Reviews();
        frame->GameWin();
        if (Reviews() > before) askedAt.push_back(playCount);
    }
    EXPECT_EQ(askedAt, std::vector<int>{9});
}

TEST_F(GamePlayTest, NoPromptsInASuppressedSessionAndNoneFromAZeroInterval) {
    bridge().dontShowRateUsInSession = true;
    // An interval of 1 would make the very first win ask, so the silence can come only from the
    // suppressed session.
    frame->FirstRateDisplayInterval = 1;
    StartDay();
    frame->GameWin();
    EXPECT_EQ(Reviews(), 0);
    EXPECT_EQ(bridge().PlayCount, 0) << "a win leaves PlayCount alone in a suppressed session";
    StartDay();
    frame->GameLoose();
    EXPECT_EQ(bridge().PlayCount, 1) << "a loss always counts";

    // An interval of 0 after the first prompt never asks (and never divides by it).
    bridge().dontShowRateUsInSession = false;
    // Skips the first-prompt rule, so that the interval of 0 set next is the one that decides.
    frame->firstReviewAsked = true;
    frame->RateCounter = 0;
    for (int i = 0; i < 3; ++i) {
        StartDay();
        frame->GameWin();
    }
    EXPECT_EQ(Reviews(), 0);
}

// The ad is decided on the count before it is raised: with 3, the counts 0, 3 and 6 show one,
// which are days 1, 4 and 7. Wins and losses keep separate counts. A shared one would move the
// loss ads to days 2 and 5. An interval of 0 shows none.
TEST_F(GamePlayTest, WinAndLossAdsOnEveryNthOfTheFramesLife) {
    struct Case {
        int every;
        std::vector<int> adsAt;  // 1-based wins (and losses) with an ad
    };
    for (const Case& c : {Case{3, {1, 4, 7}}, Case{1, {1, 2, 3, 4, 5, 6, 7}}, Case{0, {}}}) {
        SCOPED_TRACE(c.every);
        // The counts live in the frame and survive a new day, so each case needs a newly built
        // frame to begin at 0.
        harness.Build([&] { layer = KitScreens::AddGamePlayLayer(); });
        frame = layer.frame;
        frame->LevelWinCounter = frame->LevelLooseCounter = c.every;
        std::vector<int> winAds, lossAds;
        for (int day = 1; day <= 7; ++day) {
            // Empties the recorded calls, so that the counts below concern this day alone.
            ads->Clear();
            StartDay();
            frame->GameWin();
            Step(2);
            if (ads->Count("ShowAds:LevelComplete")) winAds.push_back(day);
            StartDay();
            frame->GameLoose();
            Step(2);
            if (ads->Count("ShowAds:LevelFailed")) lossAds.push_back(day);
        }
        EXPECT_EQ(winAds, c.adsAt);
        EXPECT_EQ(lossAds, c.adsAt);
        EXPECT_EQ(frame->currentWinCounter, 7);
        GameObject* old = layer.root;
        engine::Destroy(old);
        Step();
    }
}

TEST_F(GamePlayTest, AMissingPlacementWarnsAndTheCounterStillAdvances) {
    settings().AdPlacement.clear();
    StartDay();
    frame->GameWin();
    Step(2);
    frame->PauseGame();
    EXPECT_TRUE(log().Contains("RozoVuvOze: Placement not defined for LevelComplete in GDKSettings !"));
    EXPECT_TRUE(log().Contains("RozoVuvOze: Placement not defined for PauseScreen in GDKSettings !"));
    // The count goes up although no ad could be shown, so a missing placement does not shift the
    // rhythm of later ads.
    EXPECT_EQ(frame->currentWinCounter, 1);
    EXPECT_EQ(ads->Count("ShowAds:LevelComplete"), 0);
}

TEST_F(GamePlayTest, ReviveOfferCountsDownItsFill) {
    ads->rewardVideoAvailable = true;
    frame->EnableReviveSystem = true;
    frame->ReviveCountdown = 5;
    StartDay();
    frame->GameLoose();
    ASSERT_TRUE(Shown(frame->ReviveButton));
    std::vector<float> fills{frame->ReviveFill->fillAmount()};
    // Moves the samples to the middle of a second, away from the ticks. The reading at 1.5 seconds
    // then sees one tick, or 4/5 = 0.8, and the one at 5.5 seconds sees 0 with the button still
    // up.
    StepSeconds(0.5);
    for (int second = 1; second <= 5; ++second) {
        StepSeconds(1.0);
        fills.push_back(frame->ReviveFill->fillAmount());
        EXPECT_TRUE(Shown(frame->ReviveButton)) << second;
    }
    const std::vector<float> expected{1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
    ASSERT_EQ(fills.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(fills[i], expected[i], 1e-5f) << i;
    StepSeconds(1.0);
    EXPECT_FALSE(Shown(frame->ReviveButton)) << "gone after ReviveCountdown + 1 seconds";
}

TEST_F(GamePlayTest, NoReviveOfferWithoutAVideoOrWithoutACountdown) {
    struct Case {
        bool video;
        int countdown;
    };
    frame->EnableReviveSystem = true;
    for (const Case& c : {Case{false, 5}, Case{true, 0}}) {
        ads->rewardVideoAvailable = c.video;
        frame->ReviveCountdown = c.countdown;
        StartDay();
        frame->GameLoose();
        StepSeconds(0.5);
        EXPECT_FALSE(Shown(frame->ReviveButton));
    }
}

TEST_F(GamePlayTest, TheWinDelayStretchesUnderPauseAndStopsAtTimeScaleZero) {
    frame->GameWinDelay = 2.0f;
    frame->EnableRewardSystem = true;
    frame->GameReward.BaseAmount = 50;
    StartDay();

    frame->GameWin();
    StepSeconds(0.5);
    frame->PauseGame();
    EXPECT_TRUE(Shown(frame->PauseDialogue));
    StepSeconds(100.0);  // 1 s of game time at the pause scale of 0.01
    EXPECT_FALSE(Shown(frame->GameWinDialogue));
    // At scale 0.01 the 100 seconds before gave 1 of the 1.5 seconds left. These 60 give 0.6, more
    // than the 0.5 still needed.
    StepSeconds(60.0);
    EXPECT_TRUE(Shown(frame->GameWinDialogue)) << "about 150 s of real time for the 1.5 s left";
    frame->ResumeGame();
    EXPECT_FALSE(Shown(frame->PauseDialogue));

    // At time scale 0 nothing of the routine's wait passes; what comes before it happens at once.
    Progress(4, 100);
    StartDay();
    engine::Time::SetTimeScale(0.0f);
    Step();
    // Drops the calls made by the day's start, so the list holds just what GameWin does before its
    // wait.
    ads->Clear();
    frame->GameWin();
    EXPECT_EQ(ads->calls, std::vector<std::string>{"LevelCompletedEvent:4"});
    StepSeconds(30.0);
    EXPECT_FALSE(Shown(frame->GameWinDialogue));
    // Day and coins are still the old ones because both are written after the wait, not when
    // GameWin is called.
    EXPECT_EQ(Saved(&SaveData::Level), 4);
    EXPECT_EQ(Saved(&SaveData::Coins), 100);
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(2.5);
    EXPECT_TRUE(Shown(frame->GameWinDialogue));
    EXPECT_EQ(Saved(&SaveData::Level), 5);
    EXPECT_EQ(Saved(&SaveData::Coins), 300);
}

TEST_F(GamePlayTest, PauseAndResumeSetTheTimeScaleAndTheMusic) {
    harness.Build([] { OrvikInteractive::RozoVuvOze::GDK_SFXController::Create(); });
    StartDay();
    auto* audio = OrvikInteractive::RozoVuvOze::GDK_SFXController::Instance();
    StepSeconds(2.0);
    ASSERT_TRUE(audio->BGAudioSource->isPlaying());
    // Uses the layer's own buttons instead of calling PauseGame, so their wiring is tested too.
    Click(layer.pause);
    Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), settings().PauseTimeScale);
    EXPECT_FALSE(audio->BGAudioSource->isPlaying());
    EXPECT_EQ(ads->Count("ShowAds:PauseScreen"), 1);
    Click(layer.resume);
    Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), settings().DefaultTimeScale);
    EXPECT_TRUE(audio->BGAudioSource->isPlaying());
}

TEST_F(GamePlayTest, SubLevelsAndExtraTime) {
    StartDay();
    frame->currentSublevel = 2;
    frame->UpdateSubLevelUI();
    EXPECT_EQ(frame->SubCurrentLevel->text, "4");
    EXPECT_EQ(frame->SubNextLevel->text, "5");
    // The frame's own total is 3 sublevels here, so 2 of them fill two thirds.
    EXPECT_NEAR(frame->SubLevelProgress->fillAmount(), 2.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(frame->IsSublevelCompleted());
    SaveData::Instance()->SubLevel = 3;
    frame->currentSublevel = 3;
    // The call also changes the save: when it returns false here, the saved sublevel goes from 3
    // back to 0.
    EXPECT_FALSE(frame->IsSublevelCompleted());
    EXPECT_EQ(Saved(&SaveData::SubLevel), 0);
    // A total of 0 must give an empty bar and not a division by zero.
    frame->TotalSubLevels = 0;
    frame->UpdateSubLevelUI();
    EXPECT_FLOAT_EQ(frame->SubLevelProgress->fillAmount(), 0.0f);
    frame->IncreaseTime();
    EXPECT_EQ(frame->GameTime, 30);
}

}  // namespace
