// The quiz task: the question stack of one subject, the player's judgements of the students' answers, and
// the summary with its payout.
#include <set>

#include "tests/game/simulation/TaskTestSupport.h"

namespace simtest {
namespace {

using namespace engine;

// Plays the quiz with the question and answer dialogs driven through the teacher's states or
// called directly, so that tests need not wait for the student's answer time.
class QuizTaskTest : public TaskScene {
protected:
    void SetUp() override {
        TaskScene::SetUp();
        director->currentTask = TASKTYPE::QUESTION;
        teacher->quizManager = quiz;
        doors->currentDoor = doorA;
        h.Step();
    }
    // The teacher asks; the student's answer comes up (as after its answer time).
    void AskAndAnswer() {
        ASSERT_TRUE(quiz->QuestionDialog->activeSelf());
        ASSERT_NE(quiz->shownQuestion(), nullptr);
        EXPECT_EQ(quiz->questText->text, quiz->shownQuestion()->question);
        teacher->ChangeState(TEACHERSTATE::GivingRemarks);
        ASSERT_TRUE(quiz->AnswerDialog->activeSelf());
        EXPECT_FALSE(quiz->QuestionDialog->activeSelf());
        EXPECT_EQ(quiz->answerText->text, quiz->givenAnswer());
    }
    // Valid only while a question is shown; a judgement clears it, and the pointer is null from
    // then on.
    bool AnswerIsRight() const { return quiz->shownQuestion()->answer == quiz->givenAnswer(); }
    // Presses the button that makes the judgement right (or wrong).
    void Judge(bool judgedRight) {
        // Worked out before the click, which clears the shown question. For a wrong answer and
        // judgedRight true, false == true gives false, so the wrong button is pressed; with
        // judgedRight false the correct button is.
        const bool pressCorrect = AnswerIsRight() == judgedRight;
        Click(pressCorrect ? quizUI.correct : quizUI.wrong);
        // rightAnswer holds which button was pressed, not whether the judgement was right.
        EXPECT_EQ(quiz->rightAnswer, pressCorrect);
    }
};

TEST_F(QuizTaskTest, AQuizAsksUpToThreeDistinctQuestionsOfOneSubject) {
    struct Case {
        int questions;
        size_t asked;
    } cases[] = {{5, 3}, {3, 3}, {2, 2}, {1, 1}};
    // The cases run on one quiz object, so SetupQuiz has to discard the earlier stack; otherwise
    // the second case would find 3 + 3 = 6 questions.
    for (const Case& c : cases) {
        quiz->quiz = SumsQuiz(c.questions);
        quiz->SetupQuiz();
        const auto& stack = quiz->pendingQuestions();
        EXPECT_EQ(stack.size(), c.asked);
        EXPECT_EQ(quiz->questionCount(), static_cast<int>(c.asked));
        std::set<std::string> distinct;
        for (auto& q : stack) distinct.insert(q.question);
        EXPECT_EQ(distinct.size(), c.asked);
    }
}

TEST_F(QuizTaskTest, AQuestionStaysInTheStackUntilItIsJudged) {
    quiz->SetupQuiz();
    std::set<std::string> judged;
    for (int round = 0; round < 3; ++round) {
        // Setting the state directly skips the one second pause before the next question.
        teacher->ChangeState(TEACHERSTATE::AskingQuestion);
        // Asking again before a judgement draws from the same three, judged ones excluded.
        for (int again = 0; again < 5; ++again) {
            quiz->ShowQuestionDialog();
            EXPECT_EQ(judged.count(quiz->shownQuestion()->question), 0u);
        }
        // Drawing does not take a question off the stack, so in spite of the repeats 3, 2 and then
        // 1 are pending in the three rounds.
        EXPECT_EQ(quiz->pendingQuestions().size(), 3u - judged.size());
        AskAndAnswer();
        // Has to be noted before Judge, because afterwards no question is shown.
        judged.insert(quiz->shownQuestion()->question);
        Judge(true);
        EXPECT_FALSE(quiz->AnswerDialog->activeSelf());
        EXPECT_EQ(quiz->shownQuestion(), nullptr);
        for (auto& q : quiz->pendingQuestions()) EXPECT_EQ(judged.count(q.question), 0u);
    }
    EXPECT_TRUE(quiz->pendingQuestions().empty());
    EXPECT_TRUE(quiz->GameCompleteDialog->activeSelf()) << "the summary follows the last judgement";
}

TEST_F(QuizTaskTest, RightWrongRightPaysTwoThirds) {
    quiz->SetupQuiz();
    teacher->ChangeState(TEACHERSTATE::AskingQuestion);
    const bool judgements[] = {true, false, true};
    for (size_t i = 0; i < 3; ++i) {
        AskAndAnswer();
        Judge(judgements[i]);
        if (i < 2) {
            EXPECT_FALSE(quiz->QuestionDialog->activeSelf());
            // 0.9 and then 0.2 seconds lie on either side of the one second pause: nothing is
            // asked at 0.9, and the question is there by 1.1. After the last judgement there is no
            // pause to test.
            h.StepSeconds(0.9);
            EXPECT_NE(teacher->currentState, TEACHERSTATE::AskingQuestion) << "the next question waits a second";
            h.StepSeconds(0.2);
            ASSERT_EQ(teacher->currentState, TEACHERSTATE::AskingQuestion);
        }
    }
    EXPECT_EQ(quiz->rightJudgements(), 2);
    ASSERT_TRUE(quiz->GameCompleteDialog->activeSelf());
    EXPECT_EQ(quiz->remarksText->text, "You have given 2 correct marking out of 3");
    // The summary is closed with its own button here, as the payout is checked right after it.
    Click(quizUI.closeSummary);
    EXPECT_FALSE(quiz->GameCompleteDialog->activeSelf());
    // Two of three right at a full pay of 1000 gives 666.67, cut down to 666.
    EXPECT_EQ(director->CashEarned, 666);
}

TEST_F(QuizTaskTest, EitherButtonCountsWhenItAgreesWithTheTruth) {
    // One-option questions fix whether the student's answer is right.
    struct Case {
        bool answerRight;
        bool pressCorrect;
        int counted;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 1}};
    for (const Case& c : cases) {
        auto asset = std::make_shared<QuizManagerAsset>();
        // The true answer is "yes" and the student picks from a single option, so "yes" makes the
        // answer certainly right and "no" certainly wrong.
        asset->subjects.push_back({"One", {{"Q?", "yes", {c.answerRight ? "yes" : "no"}}}});
        quiz->quiz = asset;
        quiz->SetupQuiz();
        quiz->ShowQuestionDialog();
        quiz->ShowAnswerDialog();
        Click(c.pressCorrect ? quizUI.correct : quizUI.wrong);
        EXPECT_EQ(quiz->rightJudgements(), c.counted) << c.answerRight << c.pressCorrect;
        // The quiz has one question, so the summary is out of 1 and appears after a single press.
        EXPECT_EQ(quiz->remarksText->text, QuizManager::SummaryText(c.counted, 1));
        // Hidden directly instead of through its button, so the next case starts with the summary
        // closed.
        quiz->GameCompleteDialog->SetActive(false);
    }
}

TEST_F(QuizTaskTest, APressWithNoAnswerOnScreenJudgesNothing) {
    quiz->SetupQuiz();
    quiz->ShowQuestionDialog();
    quiz->ShowAnswerDialog();
    // This press is a real judgement and uses up the answer on screen; the counts are taken after
    // it, so the two presses that follow must leave them as they are.
    quiz->CorrectButtonClicked();
    const size_t left = quiz->pendingQuestions().size();
    const int counted = quiz->rightJudgements();
    quiz->CorrectButtonClicked();
    quiz->WrongButtonClicked();
    EXPECT_EQ(quiz->pendingQuestions().size(), left);
    EXPECT_EQ(quiz->rightJudgements(), counted);
}

}  // namespace
}  // namespace simtest
