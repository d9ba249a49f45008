/*
 * Answers the quiz through the shared dialog turn: Play supplies the dialogs, the teacher state
 * and the test for a raised hand, and Judge runs while an answer is up. The choice is made on the
 * first call for an answer and held in pressCorrect_, so later calls press the same button.
 */
#include "app/autoplay/QuizPlayer.h"

#include "app/autoplay/ClassroomContext.h"
#include "app/autoplay/Judgement.h"
#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/UiProbe.h"
#include "game/simulation/QuizManager.h"
#include "game/simulation/Student.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

void QuizPlayer::Reset() {
    DialogTaskPlayer::Reset();
    pressCorrect_ = false;
}

void QuizPlayer::Judge(ClassroomContext& c, QuizManager& quiz) {
    if (!dialogShown_) {
        // One judgement per answer shown: is the given answer the question's answer?
        dialogShown_ = true;
        const QuizManager::QuestionData* q = quiz.shownQuestion();
        const bool answerIsRight = q && q->answer == quiz.givenAnswer();
        const bool judgeRight = c.judgement->Right();
        // Equal values mean "correct": a wrong answer misjudged gives false == false, so the
        // correct button is pressed. A missing question counts as a wrong answer.
        pressCorrect_ = judgeRight == answerIsRight;
    }
    doing_ = pressCorrect_ ? "judging the answer correct" : "judging the answer wrong";
    // Sent on each call, since a click is refused while the hands are busy.
    c.hands->Click(UiProbe::VerdictButton(quiz.AnswerDialog.get(), pressCorrect_));
}

void QuizPlayer::Play(ClassroomContext& c) {
    QuizManager* quiz = c.director->quizManager.get();
    if (!quiz) return;
    // Keep to the student chosen while its hand stays up; else the raised hand nearest the view.
    Turn(
        c, {quiz->GameCompleteDialog.get(), "closing the quiz summary", quiz->AnswerDialog.get()},
        [&] { Judge(c, *quiz); }, TEACHERSTATE::AskingQuestion,
        [](teacherSimulation::Student* s) { return s->currentState == STUDENTSTATE::AskingQuestion; },
        {"listening", "waiting for raised hands", "choosing "});
}
