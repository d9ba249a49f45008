// The teacher state machine: the walk along the classroom path, the quiz's hand-raising and picking, the
// homework hand-over, the exam's cheating attempts with the warning, and the cheating bookkeeping. The player
// acts through the crosshair (the camera aimed at a student) and the action key.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "tests/game/simulation/SimulationFixture.h"

namespace simtest {
namespace {

using namespace engine;

class TeacherTest : public ClassroomScene {
protected:
    void SetUp() override {
        ClassroomScene::SetUp();
        // The first tick hides the warning and the destination marker, so tests start from that
        // settled state.
        h.Step();
    }
    std::vector<Student*> InState(STUDENTSTATE state) const {
        std::vector<Student*> out;
        for (auto& p : classA)
            if (p.student->currentState == state) out.push_back(p.student);
        return out;
    }
    // Both ends are included and the value must be exactly whole: 12.0 passes for 10 to 14, 11.98
    // does not. It therefore suits a delay read before any tick has counted it down.
    static bool WholeSecondsBetween(float v, float lo, float hi) { return v >= lo && v <= hi && v == std::floor(v); }
};

TEST_F(TeacherTest, FirstTickHidesTheWarningAndTheDestinationMarker) {
    EXPECT_FALSE(warning->gameObject()->activeSelf());
    EXPECT_FALSE(indicator->activeSelf());
}

TEST_F(TeacherTest, TheArrowStepsAlongThePathAndStaysOnTheLastWaypoint) {
    const auto& path = roomA->path;  // (0,0,-10), (0,0,-20), (0,0,-30)
    teacher->currentPath = path;
    teacher->ChangeState(TEACHERSTATE::GoingClass);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->target.get(), path[0].get());

    h.Step();
    EXPECT_EQ(teacher->currentPathIndex, 0) << "10 units away";
    EXPECT_TRUE(indicator->activeSelf());
    EXPECT_EQ(indicator->transform()->position(), Vector3(0, 0, -30.5f)) << "half a unit before the last waypoint";
    EXPECT_GT(glm::dot(arrow->transform()->forward(), Vector3(0, 0, -1)), 0.99f) << "the arrow faces its target";

    // Distances are measured from the first-person body, not from the teacher's root.
    teacher->transform()->SetPosition(Vector3(0, 0, -9));
    // The root is now 1 unit from the first waypoint, but the body's local offset of 9 puts it
    // back at z = 0, still 10 units away. Measuring from the root would advance the index here.
    fpBody->transform()->SetLocalPosition(Vector3(0, 0, 9));
    h.Step();
    EXPECT_EQ(teacher->currentPathIndex, 0);
    teacher->transform()->SetPosition(Vector3(0, 0, 0));

    // Stopping 2.9 units short of the waypoint at z = -10 already counts as reaching it, so the
    // player need not stand on the exact point.
    WalkTo(Vector3(0, 0, -7.1f));
    h.Step();
    EXPECT_EQ(teacher->currentPathIndex, 1);
    EXPECT_EQ(arrow->target.get(), path[1].get());
    WalkTo(path[1]->position());
    h.Step();
    EXPECT_EQ(teacher->currentPathIndex, 2);
    WalkTo(path[2]->position());
    // Several ticks on the last waypoint show that the index stays at 2 and does not run past the
    // end of the three-point path.
    h.Step(3);
    EXPECT_EQ(teacher->currentPathIndex, 2);
    EXPECT_EQ(arrow->target.get(), path[2].get());
}

TEST_F(TeacherTest, TheWalkTickRestsOnceTheDirectorIsInTheTaskStage) {
    teacher->currentPath = roomA->path;
    teacher->ChangeState(TEACHERSTATE::GoingClass);
    // The stage is assigned directly, so the director's own entry work for the task does not run.
    // Standing on the first waypoint would advance the index in any walking stage, which makes the
    // unchanged 0 below meaningful.
    director->currentState = SIMULATIONSTATE::TASK;
    WalkTo(roomA->path[0]->position());
    h.Step(2);
    EXPECT_EQ(teacher->currentPathIndex, 0);
    EXPECT_FALSE(indicator->activeSelf());
}

class QuizTest : public TeacherTest {
protected:
    void SetUp() override {
        TeacherTest::SetUp();
        teacher->quizManager = quiz;
        // Hands are raised in the room behind the current door, so the quiz tests need one set
        // before the first question.
        doors->currentDoor = doorA;
    }
    // Asks a question and waits until the hands are up.
    std::vector<Student*> Ask() {
        teacher->ChangeState(TEACHERSTATE::AskingQuestion);
        // Half a second beyond the three-second delay leaves room for the hands to go up. The list
        // can still be empty, so callers assert on it before using the first entry.
        h.StepSeconds(3.5);
        return InState(STUDENTSTATE::AskingQuestion);
    }
};

TEST_F(QuizTest, HandsGoUpThreeSecondsAfterTheQuestion) {
    teacher->ChangeState(TEACHERSTATE::AskingQuestion);
    EXPECT_TRUE(quiz->QuestionDialog->activeSelf());
    // The checks at 2.9 s and 3.5 s bracket the three-second delay without depending on the exact
    // tick.
    h.StepSeconds(2.9);
    EXPECT_TRUE(InState(STUDENTSTATE::AskingQuestion).empty());
    h.StepSeconds(0.6);
    auto raised = InState(STUDENTSTATE::AskingQuestion);
    EXPECT_FALSE(raised.empty());
    // InState lists a student once however often the hand was raised, so equal sizes show that
    // raisedHands holds no duplicates.
    EXPECT_EQ(raised.size(), teacher->raisedHands().size());
    for (Student* s : raised) EXPECT_TRUE(s->anim->GetBool("HandRaise"));
    // The first question has no previous answerer to react.
    for (auto& p : classA) EXPECT_FALSE(p.anim->GetBool("Cheer"));
}

TEST_F(QuizTest, AOneStudentClassRaisesThatHandOnce) {
    doors->currentDoor = doorB;
    teacher->ChangeState(TEACHERSTATE::AskingQuestion);
    h.StepSeconds(3.5);
    EXPECT_EQ(loner.student->currentState, STUDENTSTATE::AskingQuestion);
    // The student's state alone would look right even if the same hand had been added twice; the
    // list size is what rules that out.
    EXPECT_EQ(teacher->raisedHands().size(), 1u);
}

TEST_F(QuizTest, WithoutAnOpenedDoorNoHandsGoUp) {
    doors->currentDoor = nullptr;
    teacher->ChangeState(TEACHERSTATE::AskingQuestion);
    h.StepSeconds(3.5);
    EXPECT_TRUE(InState(STUDENTSTATE::AskingQuestion).empty());
    EXPECT_TRUE(h.log().Contains("no opened classroom to raise hands in"));
}

TEST_F(QuizTest, PickingARaisedHandListensToThatStudentAndLowersTheOthers) {
    auto raised = Ask();
    ASSERT_FALSE(raised.empty());
    Student* chosen = raised[0];
    Aim(chosen);
    Confirm();
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::ListeningAnswer);
    EXPECT_EQ(chosen->currentState, STUDENTSTATE::GivingAnswer);
    EXPECT_EQ(teacher->chosenStudent(), chosen);
    // Leaving the question state empties the list and seats the other students, so no raised hand
    // is carried over into the next question.
    EXPECT_TRUE(teacher->raisedHands().empty());
    for (auto& p : classA) {
        if (p.student != chosen) {
            EXPECT_EQ(p.student->currentState, STUDENTSTATE::IdleSitting);
        }
    }
    EXPECT_FALSE(selection->selector->activeSelf());
    EXPECT_FALSE(crosshair->gameObject()->activeSelf()) << "the crosshair hides until the next pointer pass";
}

TEST_F(QuizTest, PickingAStudentWithoutARaisedHandIsIgnored) {
    teacher->ChangeState(TEACHERSTATE::AskingQuestion);
    // No time is given for hands to go up, so this student is still sitting. The crosshair can
    // select anyone seated in class, and the refusal has to come from the teacher when the key is
    // pressed.
    Aim(classA[1].student);
    h.Step();
    EXPECT_TRUE(selection->selector->activeSelf()) << "the crosshair rests on a student";
    Confirm();
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::AskingQuestion);
    EXPECT_EQ(classA[1].student->currentState, STUDENTSTATE::IdleSitting);
    EXPECT_FALSE(selection->selector->activeSelf());
}

TEST_F(QuizTest, HandsStopGoingUpOnceAStudentIsChosen) {
    teacher->ChangeState(TEACHERSTATE::AskingQuestion);
    // Stopping at the very first hand, instead of after 3.5 s as Ask does, makes the pick while
    // further hands may still be due. Those must be cancelled by the choice.
    ASSERT_TRUE(h.StepUntil([&] { return !InState(STUDENTSTATE::AskingQuestion).empty(); }, 4.0));
    Student* first = InState(STUDENTSTATE::AskingQuestion)[0];
    Aim(first);
    Confirm();
    ASSERT_EQ(first->currentState, STUDENTSTATE::GivingAnswer);
    h.StepSeconds(0.5);
    EXPECT_TRUE(InState(STUDENTSTATE::AskingQuestion).empty()) << "no hand goes up while the student answers";
}

// Used by both the quiz and the homework reactions: a good result expects the animator's
// CheerValue to be 0, a bad one expects 1.
struct JudgementCase {
    bool rightAnswer;
    int cheerValue;
};

class QuizJudgementTest : public QuizTest, public ::testing::WithParamInterface<JudgementCase> {};

TEST_P(QuizJudgementTest, TheNextQuestionMakesTheLastAnswererReactAndSitDown) {
    auto raised = Ask();
    ASSERT_FALSE(raised.empty());
    Student* chosen = raised[0];
    Aim(chosen);
    Confirm();
    // The answer takes about five seconds, after which the teacher moves on to remarks without
    // further input and the student is left standing.
    h.StepSeconds(5.2);
    ASSERT_EQ(teacher->currentState, TEACHERSTATE::GivingRemarks);
    EXPECT_TRUE(quiz->AnswerDialog->activeSelf());
    EXPECT_FALSE(quiz->QuestionDialog->activeSelf());
    EXPECT_EQ(chosen->currentState, STUDENTSTATE::IdleStanding);

    // The flag stands for the player's judgement and must be set before the state change, because
    // entering the next question reads it to choose the reaction.
    quiz->rightAnswer = GetParam().rightAnswer;
    teacher->ChangeState(TEACHERSTATE::AskingQuestion);
    EXPECT_EQ(chosen->anim->GetInteger("CheerValue"), GetParam().cheerValue);
    EXPECT_TRUE(chosen->anim->GetBool("Cheer"));
    // Seating is deferred: the reaction is set during the state change itself, while the student
    // sits only after the following step. Checking both sides of that step pins the order.
    EXPECT_EQ(chosen->currentState, STUDENTSTATE::IdleStanding) << "sits down at the end of the frame";
    h.Step();
    EXPECT_EQ(chosen->currentState, STUDENTSTATE::IdleSitting);
}

INSTANTIATE_TEST_SUITE_P(Judgements, QuizJudgementTest,
                         ::testing::Values(JudgementCase{true, 0}, JudgementCase{false, 1}));

class HomeworkTest : public TeacherTest, public ::testing::WithParamInterface<JudgementCase> {
protected:
    void SetUp() override {
        TeacherTest::SetUp();
        teacher->homeWorkManager = homework;
        // Leaving a sheet on desk 1 alone gives the test one student who can hand in and others
        // who cannot, whatever the scene started with.
        for (auto& p : classA) p.sheet->SetActive(false);
        classA[1].sheet->SetActive(true);
        teacher->ChangeState(TEACHERSTATE::CheckingTask);
    }
};

TEST_P(HomeworkTest, OnlyAStudentWithASheetHandsItOverAndThenReacts) {
    Aim(classA[0].student);
    Confirm();
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::CheckingTask) << "no sheet on that desk";
    EXPECT_EQ(classA[0].student->currentState, STUDENTSTATE::IdleSitting);

    Parts& p = classA[1];
    Aim(p.student);
    Confirm();
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::GettingHomeWork);
    EXPECT_EQ(p.student->currentState, STUDENTSTATE::GivingHomeWork);

    // The extra 0.1 s carries the test just past the end of the hand-over, when the sheet is
    // hidden and the marking dialog opens.
    h.StepSeconds(kHandOverSeconds + 0.1);
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::MarkingHomeWork);
    EXPECT_TRUE(homework->HomeWorkDialog->activeSelf());
    EXPECT_TRUE(homework->Buttons->activeSelf());
    EXPECT_FALSE(p.sheet->activeSelf()) << "the sheet is with the teacher now";
    EXPECT_EQ(p.student->currentState, STUDENTSTATE::IdleStanding);

    // As with the quiz, the result has to be in place before the teacher goes back to checking,
    // since that entry picks the cheer.
    homework->goodRemarks = GetParam().rightAnswer;
    teacher->ChangeState(TEACHERSTATE::CheckingTask);
    EXPECT_EQ(p.anim->GetInteger("CheerValue"), GetParam().cheerValue);
    EXPECT_TRUE(p.anim->GetBool("Cheer"));
    h.Step();
    EXPECT_EQ(p.student->currentState, STUDENTSTATE::IdleSitting);

    // The same student cannot hand in twice.
    Aim(p.student);
    Confirm();
    // Pressing twice covers both a first press on this student and a repeat on the same one.
    // Neither may start another hand-over now that the sheet is gone.
    Confirm();
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::CheckingTask);
}

INSTANTIATE_TEST_SUITE_P(Remarks, HomeworkTest, ::testing::Values(JudgementCase{true, 0}, JudgementCase{false, 1}));

// The ticks read the action key in physics steps (0.02 s) while a press lasts one frame: on a fast display
// some frames hold no step, on a slow one a frame holds several. One press is one confirmation either way.
class PressAtFrameRateTest : public TeacherTest {
protected:
    void SetUp() override {
        TeacherTest::SetUp();
        teacher->homeWorkManager = homework;
        for (auto& p : classA) p.sheet->SetActive(false);
        classA[1].sheet->SetActive(true);
        teacher->ChangeState(TEACHERSTATE::CheckingTask);
    }
    // Steps one frame; how many physics steps it held.
    int StepFrame() {
        // The count comes from the advance of the fixed clock: 0.04 s over a step of 0.02 s gives
        // 2. Rounding absorbs the small floating-point error that a plain cast could turn into one
        // step too few.
        const double before = Time::fixedTime();
        h.Step();
        return static_cast<int>(std::lround((Time::fixedTime() - before) / Time::fixedDeltaTime()));
    }
    // Taps the key in a frame that holds no physics step (frames no longer than half a step).
    void TapInAFrameWithoutAStep() {
        // The guard stops the loop if physics never steps. At 0.005 s a frame, a step falls in
        // about one frame of four, so ten frames are ample.
        int guard = 0;
        while (StepFrame() == 0 && ++guard < 10) {
        }
        // A frame with a step leaves less than a frame's time behind, so the next frame holds none.
        h.input().TapKey(KeyCode::Return);
        ASSERT_EQ(StepFrame(), 0) << "the press frame must hold no physics step";
    }
};

class FastDisplayTest : public PressAtFrameRateTest, public ::testing::WithParamInterface<float> {};

TEST_P(FastDisplayTest, APressOnAFrameWithoutAStepReachesTheNextStep) {
    h.SetFrameSeconds(GetParam());
    Parts& p = classA[1];
    Aim(p.student);
    h.Step();
    TapInAFrameWithoutAStep();
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::CheckingTask) << "no step has run yet";
    int guard = 0;
    // Runs frames until one holds a physics step, which is the first chance for the ticks to see
    // the stored press.
    while (StepFrame() == 0 && ++guard < 10) {
    }
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::GettingHomeWork);
    EXPECT_EQ(p.student->currentState, STUDENTSTATE::GivingHomeWork);
}

// A 0.02 s step spans two frames at 0.01 s, four at 0.005 s and about 2.9 at 1/144 s, so the last
// case also covers a ratio that is not whole.
INSTANTIATE_TEST_SUITE_P(FrameSeconds, FastDisplayTest, ::testing::Values(0.01f, 0.005f, 1.0f / 144.0f));

TEST_F(PressAtFrameRateTest, APressOnAFrameWithTwoStepsConfirmsOnce) {
    // The task has to be EXAM before the students are seated again, because sitting down during an
    // exam is what sets them writing.
    director->currentTask = TASKTYPE::EXAM;
    for (auto& p : classA) p.student->changeState(STUDENTSTATE::IdleSitting);
    teacher->currentClass = roomA;
    teacher->ChangeState(TEACHERSTATE::TakingTest);
    // A frame of 0.04 s holds two steps of 0.02 s, so a press read once per step would be acted on
    // twice.
    h.SetFrameSeconds(0.04f);
    Student* honest = classA[0].student;
    Aim(honest);
    h.Step();
    h.input().TapKey(KeyCode::Return);
    ASSERT_EQ(StepFrame(), 2);
    // A press on the student already selected clears the selection. Handling one press in both
    // steps would therefore select and clear within the frame, leaving null here.
    EXPECT_EQ(selection->current.get(), honest->gameObject()) << "the second step must not clear it again";
    h.Step();
    h.input().TapKey(KeyCode::Return);
    h.Step();
    EXPECT_EQ(selection->current.get(), nullptr) << "the next press on the same student clears it";
}

TEST_F(PressAtFrameRateTest, APressNoStepAskedForInTimeIsDropped) {
    // Each case stops the ticks in its own way with hold and undoes it with release, so the same
    // press can be tried under both and the scene is usable again afterwards.
    struct Case {
        const char* what;
        std::function<void()> hold, release;
    };
    const std::vector<Case> cases = {
        {"paused", [] { Time::SetTimeScale(0.0f); }, [] { Time::SetTimeScale(1.0f); }},
        {"ticks not running", [&] { teacher->SetEnabled(false); }, [&] { teacher->SetEnabled(true); }},
    };
    h.SetFrameSeconds(0.01f);
    Aim(classA[1].student);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hold();
        h.Step(2);
        h.input().TapKey(KeyCode::Return);
        h.Step(4);  // two physics steps' worth
        c.release();
        // Four frames of 0.01 s hold about two physics steps, enough for a press that had been
        // kept to take effect. The unchanged states show it was discarded during the hold.
        h.Step(4);
        EXPECT_EQ(teacher->currentState, TEACHERSTATE::CheckingTask);
        EXPECT_EQ(classA[1].student->currentState, STUDENTSTATE::IdleSitting);
    }
}

class ExamTest : public TeacherTest {
protected:
    // The order matters: the task is set first so that seating the students makes them write, and
    // the class is assigned before TakingTest starts so that the attempts have students to draw
    // from.
    void SetUp() override {
        TeacherTest::SetUp();
        director->currentTask = TASKTYPE::EXAM;
        for (auto& p : classA) p.student->changeState(STUDENTSTATE::IdleSitting);  // writing
        teacher->currentClass = roomA;
        teacher->ChangeState(TEACHERSTATE::TakingTest);
    }
    Student* WaitForCheater() {
        Student* found = nullptr;
        // The longest delay between attempts is 14 s, so 15 s is enough for the next one. On a
        // timeout the result is null, which callers assert against.
        h.StepUntil(
            [&] {
                auto c = InState(STUDENTSTATE::Cheating);
                found = c.empty() ? nullptr : c[0];
                return found != nullptr;
            },
            15.0);
        return found;
    }
};

TEST_F(ExamTest, TheExamStartsTheClockAndTheFirstAttemptTenToFourteenSecondsLater) {
    EXPECT_TRUE(exam->timerGo->activeSelf());
    // Entering the test draws a new delay, so the value is still whole when read here. Waiting
    // until 0.1 s before it ends shows that no attempt comes early.
    const float first = teacher->nextCheatSeconds();
    EXPECT_TRUE(WholeSecondsBetween(first, 10, 14)) << first;
    EXPECT_FALSE(teacher->cheatingRunning());
    h.StepSeconds(first - 0.1);
    EXPECT_TRUE(InState(STUDENTSTATE::Cheating).empty());
    ASSERT_NE(WaitForCheater(), nullptr);
    EXPECT_TRUE(teacher->cheatingRunning());
    EXPECT_EQ(InState(STUDENTSTATE::Cheating).size(), 1u);
}

TEST_F(ExamTest, TheWarningShowsForTwoSecondsAfterEachNewAttempt) {
    ASSERT_NE(WaitForCheater(), nullptr);
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::TakingTest) << "the warning state returns at once";
    // The wait stops in the frame where the attempt begins, so the timer still has its full two
    // seconds. The warning object itself is switched on by the next tick.
    EXPECT_FLOAT_EQ(teacher->warningSecondsLeft(), 2.0f);
    h.Step();
    EXPECT_TRUE(warning->gameObject()->activeSelf());
    h.StepSeconds(1.9);
    EXPECT_TRUE(warning->gameObject()->activeSelf());
    h.StepSeconds(0.2);
    EXPECT_FALSE(warning->gameObject()->activeSelf());
}

TEST_F(ExamTest, EnteringWarningReturnsToTheTestWithTheTimerAtZero) {
    h.StepSeconds(1.0);
    teacher->ChangeState(TEACHERSTATE::Warning);
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::TakingTest);
    // Entering the state by hand, with no attempt behind it, leaves the timer at 0. The two
    // seconds come from the start of an attempt, not from the state.
    EXPECT_EQ(teacher->warningSecondsLeft(), 0.0f);
}

TEST_F(ExamTest, PointingAtTheCheaterInTimeCatchesIt) {
    Student* cheater = WaitForCheater();
    ASSERT_NE(cheater, nullptr);
    // Pointing at an honest student does nothing but hide the highlight.
    Student* honest = InState(STUDENTSTATE::Writing)[0];
    Aim(honest);
    Confirm();
    EXPECT_EQ(honest->currentState, STUDENTSTATE::Writing);
    EXPECT_FALSE(selection->selector->activeSelf());

    Aim(cheater);
    Confirm();
    EXPECT_EQ(cheater->currentState, STUDENTSTATE::Caught);
    // A catch raises only the caught count and ends the attempt at once, so the same attempt
    // cannot later run out and be counted as cheated too.
    EXPECT_EQ(teacher->cheaterCaught, 1);
    EXPECT_EQ(teacher->cheaterCheated, 0);
    EXPECT_FALSE(teacher->cheatingRunning());
    // Redrawn (10 to 14 s) by the catch, then counted down by the rest of the same tick.
    const float next = teacher->nextCheatSeconds() + 0.02f;
    // A draw of 12 reads as 11.98 after the tick's 0.02 s; adding that back gives 12 up to float
    // error, which is why a tolerance is used in place of an exact comparison.
    EXPECT_TRUE(WholeSecondsBetween(std::round(next), 10, 14) && std::fabs(next - std::round(next)) < 1e-4f) << next;

    // The next attempt never picks the caught student until the pool is refilled.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Student* next = WaitForCheater();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, cheater);
        // An attempt lasts about five seconds, so this lets it run out and the next WaitForCheater
        // finds a new one instead of the same student.
        h.StepSeconds(5.2);  // runs out
    }
    EXPECT_EQ(teacher->cheaterCheated, 2);
}

TEST_F(ExamTest, AnAttemptThatRunsOutCountsAsCheated) {
    Student* cheater = WaitForCheater();
    ASSERT_NE(cheater, nullptr);
    h.StepSeconds(4.9);
    EXPECT_EQ(cheater->currentState, STUDENTSTATE::Cheating);
    // Together with the check at 4.9 s this places the end of the attempt near 5 s. Stopping as
    // soon as the state changes also means the new delay is read before it is counted down, so it
    // is still a whole number.
    ASSERT_TRUE(h.StepUntil([&] { return cheater->currentState != STUDENTSTATE::Cheating; }, 0.2));
    EXPECT_EQ(cheater->currentState, STUDENTSTATE::Writing);
    EXPECT_EQ(teacher->cheaterCheated, 1);
    EXPECT_EQ(teacher->cheaterCaught, 0);
    EXPECT_FALSE(teacher->cheatingRunning());
    EXPECT_TRUE(WholeSecondsBetween(teacher->nextCheatSeconds(), 10, 14));
}

// The second field is how much one NextCheat call should add to cheaterCheated for the given
// argument: 1 for true, 0 for false.
struct CheatCase {
    bool callbyStudent;
    int cheated;
};

class NextCheatTest : public TeacherTest, public ::testing::WithParamInterface<CheatCase> {};

TEST_P(NextCheatTest, EndsTheAttemptCountsRunOutsAndRedraws) {
    // Starting from 4 tells adding apart from overwriting: twenty calls must end at 24 with true
    // and stay at 4 with false.
    teacher->cheaterCheated = 4;
    // The delay is drawn at random, so the range is checked over twenty draws and not on a single
    // one.
    for (int i = 0; i < 20; ++i) {
        teacher->NextCheat(GetParam().callbyStudent);
        EXPECT_FALSE(teacher->cheatingRunning());
        EXPECT_TRUE(WholeSecondsBetween(teacher->nextCheatSeconds(), 10, 14)) << teacher->nextCheatSeconds();
    }
    EXPECT_EQ(teacher->cheaterCheated, 4 + 20 * GetParam().cheated);
    EXPECT_EQ(teacher->cheaterCaught, 0) << "catches are counted by the student's entry";
}

INSTANTIATE_TEST_SUITE_P(Callers, NextCheatTest, ::testing::Values(CheatCase{true, 1}, CheatCase{false, 0}));

TEST_F(TeacherTest, TheSceneStartsTheExamCountdownAtFiveSeconds) {
    // The fixture has already run one step, so an exact 5 also shows that the countdown does not
    // move before the exam starts. Entering the exam then replaces it with a drawn 10 to 14 s.
    EXPECT_EQ(teacher->nextCheatSeconds(), 5.0f);
}

}  // namespace
}  // namespace simtest
