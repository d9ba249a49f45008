// The exam task: the clock's display and countdown, the pool of possible cheaters, and the result dialog
// with its payout.
#include <cmath>

#include "game/simulation/Timer.h"
#include "platform/engine/Time.h"
#include "tests/game/simulation/TaskTestSupport.h"

namespace simtest {
namespace {

using namespace engine;

TEST(ExamClock, ShowsWholeMinutesAndRoundedSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {
        {125.0f, "02:05"}, {59.6f, "01:00"}, {90.0f, "01:30"}, {89.0f, "01:29"},   {0.0f, "00:00"},   {59.4f, "00:59"},
        {0.5f, "00:00"},   {1.5f, "00:02"},  {2.5f, "00:02"},  {3599.5f, "60:00"}, {600.0f, "10:00"}, {-0.5f, "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Timer::FormatClock(c.seconds), c.shown) << c.seconds << " s";
}

class ExamClockTest : public ::testing::Test {
protected:
    // The countdown and its text are set while the scene is being built, before the step that runs
    // Start. This is what lets the clock show its full time before StartCounter is called.
    void Build(float seconds) {
        h.Build([&] {
            GameObject* go = GameObject::Create("Clock");
            timer = go->AddComponent<Timer>();
            timer->countdownValue = seconds;
            timer->counterText = GameObject::Create("Clock text", go->transform())->AddComponent<Text>();
            timer->onCounterComplete.Add(this, 1, [this] { ++completions; });
        });
        h.Step();
    }
    testsupport::SceneHarness h{0.02f};
    Timer* timer = nullptr;
    int completions = 0;
};

TEST_F(ExamClockTest, CountsDownWholeSecondsOfGameTimeAndCompletesOnce) {
    Build(90.0f);
    EXPECT_EQ(timer->counterText->text, "01:30") << "shown before the exam starts";
    timer->StartCounter();
    // The extra hundredth makes sure that the tick due at one second has passed in spite of
    // rounding in the frame times. Later waits are whole seconds and keep this lead.
    h.StepSeconds(1.01);
    EXPECT_EQ(timer->counterText->text, "01:29");

    // The result dialog freezes the game: the clock stands still.
    Time::SetTimeScale(0.0f);
    // Frames go on running for five seconds, but with a time scale of 0 no game time passes, so
    // the countdown must not move.
    h.StepSeconds(5.0);
    EXPECT_EQ(timer->counterText->text, "01:29");
    Time::SetTimeScale(1.0f);

    // Game time is now 89.01 seconds out of 90, so one second is left and the completion must not
    // have fired yet.
    h.StepSeconds(88.0);
    EXPECT_EQ(timer->counterText->text, "00:01");
    EXPECT_EQ(completions, 0);
    h.StepSeconds(1.0);
    EXPECT_EQ(timer->counterText->text, "00:00");
    EXPECT_EQ(completions, 1);
    h.StepSeconds(3.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(ExamClockTest, AnEmptyCountdownCompletesWithoutWaiting) {
    Build(0.0f);
    // No step follows: with nothing to count, completion is reported from inside StartCounter
    // itself. Listeners must therefore be attached before the call.
    timer->StartCounter();
    EXPECT_EQ(completions, 1);
}

class ExamResultTest : public TaskScene {};

// Cheated counts the attempts that went uncaught, so the total is the sum of both. With 3 caught
// and 1 missed the share is 3 / 4 = 0.75, which pays 750 of 1000. With 2 and 1 it is 2 / 3, and
// the pay is cut to 666.
TEST_F(ExamResultTest, TheResultFreezesTheExamAndClosingItPaysTheCaughtShare) {
    struct Case {
        int caught, cheated;
        const char* text;
        int pay;
        const char* shareLog;
    } cases[] = {
        {3, 1, "You have caught 3 Cheaters out of 4.", 750, "%age: 0.75"},
        {2, 1, "You have caught 2 Cheaters out of 3.", 666, "%age: 0.666667"},
        {0, 2, "You have caught 0 Cheaters out of 2.", 0, "%age: 0"},
        {4, 0, "You have caught 4 Cheaters out of 4.", 1000, "%age: 1"},
        // No attempt at all: the share is not a number and pays nothing.
        {0, 0, "You have caught 0 Cheaters out of 0.", 0, "%age: nan"},
    };
    h.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        teacher->cheaterCaught = c.caught;
        teacher->cheaterCheated = c.cheated;
        exam->OnTimerComplete();
        EXPECT_EQ(exam->remarksText->text, c.text);
        EXPECT_TRUE(exam->remarksDialog->activeInHierarchy());
        // The freeze is checked a frame after the dialog opens, and closing the dialog must undo
        // it so that the next case starts with time running.
        h.Step();
        EXPECT_EQ(Time::timeScale(), 0.0f);

        Click(examUI.closeResult);
        EXPECT_FALSE(exam->remarksDialog->activeSelf());
        EXPECT_EQ(director->CashEarned, c.pay);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        // The log puts the missed attempts first and the caught ones second, so the first case
        // reads "1 3".
        EXPECT_TRUE(h.log().Contains(std::to_string(c.cheated) + " " + std::to_string(c.caught)));
        EXPECT_TRUE(h.log().Contains(c.shareLog));
    }
}

TEST_F(ExamResultTest, TheShareIsTheCaughtPartOfAllAttempts) {
    EXPECT_FLOAT_EQ(CheatingManager::Share(3, 1), 0.75f);
    // Zero divided by zero is NaN in floating point. Share passes it on unchanged, and it is
    // Payout that turns it into 0.
    EXPECT_TRUE(std::isnan(CheatingManager::Share(0, 0)));
    EXPECT_EQ(TeacherSimulationManager::Payout(1000, CheatingManager::Share(0, 0)), 0);
}

TEST_F(ExamResultTest, TheClockOpensTheResultWhenItShowsZero) {
    h.Step();
    director->currentTask = TASKTYPE::EXAM;
    teacher->currentClass = roomA;
    EXPECT_FALSE(exam->timerGo->activeSelf()) << "hidden until the exam starts";
    teacher->ChangeState(TEACHERSTATE::TakingTest);
    EXPECT_TRUE(exam->timerGo->activeSelf());
    EXPECT_EQ(examUI.clock->text, "01:00");
    h.StepSeconds(1.01);
    EXPECT_EQ(examUI.clock->text, "00:59");
    // The clock started at one minute and about a second has gone, so a limit of 61 seconds leaves
    // room without hiding a clock that stopped.
    ASSERT_TRUE(h.StepUntil([&] { return exam->remarksDialog->activeSelf(); }, 61.0));
    EXPECT_EQ(examUI.clock->text, "00:00");
    // Cheating may have taken place during that minute, so the expected text is built from the
    // teacher's counters instead of fixed numbers.
    EXPECT_EQ(exam->remarksText->text, CheatingManager::ResultText(teacher->cheaterCaught, teacher->cheaterCheated));
}

class CheaterPoolTest : public TaskScene {
protected:
    void SetUp() override {
        TaskScene::SetUp();
        director->currentTask = TASKTYPE::EXAM;
        teacher->currentClass = roomA;
        h.Step();
    }
    // Returns the first student in the class who is cheating at this moment, or null when there is
    // none.
    Student* Cheater() {
        for (auto& p : classA)
            if (p.student->currentState == STUDENTSTATE::Cheating) return p.student;
        return nullptr;
    }
};

TEST_F(CheaterPoolTest, CaughtStudentsLeaveThePoolUntilItRefillsWithTheWholeClass) {
    std::vector<Student*> caught;
    for (int i = 0; i < 3; ++i) {
        exam->StartCheat();
        Student* s = Cheater();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::count(caught.begin(), caught.end(), s), 0) << "a caught student is not drawn again";
        EXPECT_EQ(teacher->currentState, TEACHERSTATE::TakingTest) << "the warning returns to the test at once";
        // The student has to leave the cheating state as well as the pool, or Cheater would find
        // the same one again in the next round.
        s->changeState(STUDENTSTATE::Caught);
        exam->RemoveCheater(s);
        caught.push_back(s);
        // The pool starts with the three students of the class and shrinks to 2, 1 and 0. Drawing
        // a student does not remove him; RemoveCheater does.
        EXPECT_EQ(exam->pool().size(), 2u - static_cast<size_t>(i));
    }
    exam->RemoveCheater(caught[0]);  // already gone: nothing happens
    EXPECT_TRUE(exam->pool().empty());

    // An empty pool is refilled at the next draw, not at the last removal. Its size is still 3
    // after the draw, and finding each student once rules out duplicates.
    exam->StartCheat();
    ASSERT_EQ(exam->pool().size(), 3u) << "refilled with everyone, caught students included";
    for (auto& p : classA)
        EXPECT_EQ(std::count_if(exam->pool().begin(), exam->pool().end(),
                                [&](const Ref<Student>& r) { return r.get() == p.student; }),
                  1);
    EXPECT_NE(Cheater(), nullptr);
}

TEST_F(CheaterPoolTest, AnUncaughtCheaterStaysInThePool) {
    teacher->ChangeState(TEACHERSTATE::TakingTest);
    ASSERT_TRUE(h.StepUntil([&] { return Cheater() != nullptr; }, 15.0));
    Student* s = Cheater();
    // Nobody catches this student, so he goes back to writing by himself when his cheating time is
    // up. The half second is slack for frame steps.
    ASSERT_TRUE(h.StepUntil([&] { return s->currentState != STUDENTSTATE::Cheating; }, Student::kCheatSeconds + 0.5));
    EXPECT_EQ(s->currentState, STUDENTSTATE::Writing);
    // An attempt that runs its full time counts as missed, and the student can be drawn again.
    EXPECT_EQ(teacher->cheaterCheated, 1);
    EXPECT_EQ(exam->pool().size(), 3u);
}

}  // namespace
}  // namespace simtest
