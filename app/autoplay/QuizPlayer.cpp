#include "app/autoplay/QuizPlayer.h"

#include "app/autoplay/ClassroomContext.h"
#include "app/autoplay/Judgement.h"
#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/TeacherRig.h"
#include "app/autoplay/UiProbe.h"
#include "app/autoplay/WalkController.h"
#include "game/simulation/QuizManager.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

void QuizPlayer::Reset() {
    picker_.Reset();
    answerShown_ = false;
    pressCorrect_ = false;
    judged_ = 0;
    doing_.clear();
}

void QuizPlayer::Judge(ClassroomContext& c, QuizManager& quiz) {
    if (!answerShown_) {
        // One judgement per answer shown: is the given answer the question's answer?
        answerShown_ = true;
        const QuizManager::QuestionData* q = quiz.shownQuestion();
        const bool answerIsRight = q && q->answer == quiz.givenAnswer();
        const bool judgeRight = c.judgement->Right();
        pressCorrect_ = judgeRight == answerIsRight;
        ++judged_;
    }
    engine::GameObject* dialog = quiz.AnswerDialog.get();
    engine::Button* wrong = UiProbe::FindButton(dialog, {"wrong", "incorrect"});
    engine::Button* correct = nullptr;
    for (engine::Button* b : UiProbe::Buttons(dialog))
        if (b != wrong) correct = correct ? correct : b;
    doing_ = pressCorrect_ ? "judging the answer correct" : "judging the answer wrong";
    c.hands->Click(pressCorrect_ ? correct : wrong);
}

void QuizPlayer::Play(ClassroomContext& c) {
    QuizManager* quiz = c.director->quizManager.get();
    if (!quiz) return;
    if (UiProbe::Visible(quiz->GameCompleteDialog.get())) {
        doing_ = "closing the quiz summary";
        c.hands->Click(UiProbe::FindButton(quiz->GameCompleteDialog.get()));
        return;
    }
    if (UiProbe::Visible(quiz->AnswerDialog.get())) {
        Judge(c, *quiz);
        return;
    }
    answerShown_ = false;

    Teacher* teacher = c.rig->teacher();
    if (!teacher || teacher->currentState != TEACHERSTATE::AskingQuestion) {
        picker_.Reset();
        doing_ = "listening";
        c.WatchClass();
        return;
    }
    // Keep to the student chosen while its hand stays up; else the raised hand nearest the view.
    teacherSimulation::Student* pick = picker_.Choose(
        c, [](teacherSimulation::Student* s) { return s->currentState == STUDENTSTATE::AskingQuestion; });
    if (!pick) {
        doing_ = "waiting for raised hands";
        c.WatchClass();
        return;
    }
    doing_ = "choosing " + pick->gameObject()->name;
    picker_.PickOrGoRound(pick, c);
}
