// Each classroom task played as a player plays it: the instruction dialog's button, the start-task prompt,
// the crosshair and the action key on the students, the dialogs' buttons, and the payout into the saved
// coins with the win relayed to the gameplay frame. The door's own behaviour is built elsewhere, so the
// tests open it the way the door does.
#include "kit/gdk/GDK_SaveSystem.h"
#include "platform/engine/Time.h"
#include "tests/game/simulation/TaskTestSupport.h"

namespace simtest {
namespace {

using namespace engine;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::SaveData;

// Each test calls StartDay to reach a running task, plays it, and ends with ExpectPaidAndWon, so
// one scene is driven from the school entrance to the saved coins.
class TaskScenario : public TaskScene {
protected:
    TaskScenario() : TaskScene(SceneOptions{false, true}) {}

    // The walk into classroom A on a day of `task`, up to and including the press on "Start Task".
    void StartDay(TASKTYPE task, const char* instruction) {
        director->debug = true;
        director->currentTask = task;
        director->classRoom = {roomA};
        h.Step();
        frame->gameObject()->SetActive(true);
        director->ChangeState(SIMULATIONSTATE::GOTOCLASS);  // the school entrance
        h.StepSeconds(1.1);
        // A failed ASSERT in this helper returns from the helper alone, so each test asserts the
        // teacher's state again right after StartDay before it goes on.
        ASSERT_TRUE(director->InstructionPanel->activeInHierarchy());
        EXPECT_EQ(director->instructionText->text, instruction);
        Click(directorUI.closeInstruction);
        EXPECT_FALSE(director->InstructionPanel->activeSelf());
        ASSERT_TRUE(director->TaskButton->activeInHierarchy());

        // The quiz raises hands in the current door's classroom and raises none without a door, so
        // this has to be set before the task starts.
        doors->currentDoor = doorA;
        roomA->Activate();
        h.StepSeconds(0.3);
        director->NextTask();  // the classroom entrance
        director->StartTaskButton->SetActive(true);
        ASSERT_EQ(director->currentState, SIMULATIONSTATE::TASK);
        WalkTo(Vector3(0, 0, 4));
        Click(directorUI.startTask);
        h.Step();  // the prompt's press reaches the control in the next sample
        EXPECT_FALSE(director->StartTaskButton->activeSelf());
    }
    // Students come back in classA order and the list is empty when none match, so callers check
    // it before taking element 0.
    std::vector<Student*> InState(STUDENTSTATE state) {
        std::vector<Student*> out;
        for (auto& p : classA)
            if (p.student->currentState == state) out.push_back(p.student);
        return out;
    }
    void ExpectPaidAndWon(int cash) {
        EXPECT_EQ(director->CashEarned, cash);
        EXPECT_EQ(director->remarksText->text, "Task Completed\nYou have earned " + std::to_string(cash) + "$ today");
        EXPECT_TRUE(frame->GameEnded);
        // A fresh SaveData replaces the one the payout worked on, so the coins compared below come
        // from what LoadProgress reads back.
        SaveData::SetInstance(std::make_shared<SaveData>());
        GDK_SaveSystem::LoadProgress();
        EXPECT_EQ(SaveData::Instance()->Coins, cash);
    }
};

TEST_F(TaskScenario, AnExamCatchingTwoCheatersAndMissingTheRest) {
    StartDay(TASKTYPE::EXAM, TeacherSimulationManager::kExamInstruction);
    ASSERT_EQ(teacher->currentState, TEACHERSTATE::TakingTest);
    EXPECT_FALSE(director->TaskButton->activeSelf());
    EXPECT_TRUE(exam->timerGo->activeInHierarchy());
    EXPECT_EQ(examUI.clock->text, "01:00");

    int caught = 0;
    // Each pass handles one cheating attempt, and the loop ends when the result dialog opens. The
    // number of attempts varies because the gaps between them are drawn at random.
    while (!exam->remarksDialog->activeSelf()) {
        Student* cheater = nullptr;
        // The wait also stops on the result dialog, since the exam may end between attempts. Its
        // 20 s limit exceeds the longest gap of 14 s.
        h.StepUntil(
            [&] {
                auto c = InState(STUDENTSTATE::Cheating);
                cheater = c.empty() ? nullptr : c[0];
                return cheater || exam->remarksDialog->activeSelf();
            },
            20.0);
        if (!cheater) break;
        h.Step();
        EXPECT_TRUE(examUI.warning->gameObject()->activeSelf()) << "the warning shows as the attempt begins";
        if (caught < 2) {
            Aim(cheater);
            Confirm();
            ASSERT_EQ(cheater->currentState, STUDENTSTATE::Caught);
            ++caught;
        } else {
            AimAway();
            // An attempt runs out after about 5 s. Waiting for the state to change keeps the next
            // pass from finding this same attempt again.
            h.StepUntil([&] { return cheater->currentState != STUDENTSTATE::Cheating; }, 6.0);
        }
    }
    ASSERT_TRUE(exam->remarksDialog->activeSelf());
    EXPECT_EQ(examUI.clock->text, "00:00");
    EXPECT_EQ(teacher->cheaterCaught, 2);
    const int missed = teacher->cheaterCheated;
    // At least one miss fits into 60 s: with the longest gaps of 14 s and two quick catches, the
    // third attempt starts near 42 s and runs out near 47 s.
    ASSERT_GE(missed, 1);
    EXPECT_EQ(exam->remarksText->text, "You have caught 2 Cheaters out of " + std::to_string(2 + missed) + ".");
    h.StepSeconds(1.0);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the exam stays frozen while the result is open";

    Click(examUI.closeResult);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ExpectPaidAndWon(TeacherSimulationManager::Payout(1000, 2.0f / static_cast<float>(2 + missed)));
}

TEST_F(TaskScenario, AQuizJudgedRightWrongRight) {
    StartDay(TASKTYPE::QUESTION, TeacherSimulationManager::kQuizInstruction);
    ASSERT_EQ(teacher->currentState, TEACHERSTATE::AskingQuestion);
    const bool judgements[] = {true, false, true};
    for (size_t round = 0; round < 3; ++round) {
        const bool judgeRight = judgements[round];
        ASSERT_TRUE(quiz->QuestionDialog->activeInHierarchy());
        const std::string question = quiz->questText->text;
        // Hands go up three seconds after the question, and the answer below takes about five
        // more, hence the limits of 4 s and 6 s.
        ASSERT_TRUE(h.StepUntil([&] { return !InState(STUDENTSTATE::AskingQuestion).empty(); }, 4.0));
        Student* answering = InState(STUDENTSTATE::AskingQuestion)[0];
        Aim(answering);
        Confirm();
        ASSERT_EQ(answering->currentState, STUDENTSTATE::GivingAnswer);
        ASSERT_TRUE(h.StepUntil([&] { return quiz->AnswerDialog->activeSelf(); }, 6.0));
        EXPECT_FALSE(quiz->QuestionDialog->activeSelf());

        // The player knows the sums: "n + n?" is 2n.
        const int n = std::stoi(question);
        // Parsing stops after the leading number, so "3 + 3?" gives n = 3 and the student is right
        // if the answer shown is "6".
        const bool studentRight = quiz->answerText->text == std::to_string(2 * n);
        // The button depends on both flags: a wrong answer with judgeRight true gets the wrong
        // button, and the same answer with judgeRight false gets the correct button, which is a
        // misjudgement.
        Click(studentRight == judgeRight ? quizUI.correct : quizUI.wrong);
        EXPECT_FALSE(quiz->AnswerDialog->activeSelf());
        if (round < 2) {
            ASSERT_TRUE(h.StepUntil([&] { return teacher->currentState == TEACHERSTATE::AskingQuestion; }, 1.5));
        }
    }
    ASSERT_TRUE(quiz->GameCompleteDialog->activeInHierarchy());
    EXPECT_EQ(quiz->remarksText->text, "You have given 2 correct marking out of 3");
    Click(quizUI.closeSummary);
    // Two right judgements of three give 1000 * 2 / 3 = 666.67, which is paid as 666.
    ExpectPaidAndWon(666);
}

TEST_F(TaskScenario, AHomeworkDayOfThreePapersMarkedTwoThreeAndOneRight) {
    StartDay(TASKTYPE::TASKCHECK, TeacherSimulationManager::kHomeworkInstruction);
    ASSERT_EQ(teacher->currentState, TEACHERSTATE::CheckingTask);
    EXPECT_TRUE(director->TaskButton->activeSelf()) << "the homework keeps its task button";

    const int rights[] = {2, 3, 1};
    for (int paper = 0; paper < 3; ++paper) {
        SCOPED_TRACE(paper);
        Student* student = nullptr;
        for (auto& p : classA)
            if (p.sheet->activeSelf()) student = p.student;
        // Collecting a paper hides its sheet, so each pass finds a student who has not handed in
        // yet; with several left, the last in classA order is taken.
        ASSERT_NE(student, nullptr) << "a sheet left to collect";
        Aim(student);
        Confirm();
        ASSERT_TRUE(h.StepUntil([&] { return homework->HomeWorkDialog->activeSelf(); }, 2.0));
        EXPECT_FALSE(student->papersheet->activeSelf());

        // The player reads each answer and marks it; the first `rights` rows are judged right.
        for (size_t r = 0; r < 3; ++r) {
            const bool shownRight = homework->questionsUI[r].OptionText1->text.rfind("Ans: right", 0) == 0;
            const bool judgeRight = static_cast<int>(r) < rights[paper];
            MarkRow(r, shownRight == judgeRight);
        }
        Click(homeworkUI.done);
        ASSERT_TRUE(homework->remarksDialog->activeInHierarchy());
        EXPECT_EQ(homework->remarksText->text, HomeWorkPaperController::RemarkText(rights[paper]));
        Click(homeworkUI.next);
        EXPECT_FALSE(homework->HomeWorkDialog->activeSelf());
        if (paper < 2) {
            ASSERT_TRUE(h.StepUntil([&] { return teacher->currentState == TEACHERSTATE::CheckingTask; }, 1.0));
        }
    }
    EXPECT_TRUE(h.log().Contains("9 0 6"));
    // Six right judgements of nine are again two thirds, so the pay matches the quiz day.
    ExpectPaidAndWon(666);
}

}  // namespace
}  // namespace simtest
