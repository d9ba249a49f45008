#include "game/simulation/QuizManager.h"

void QuizManager::SetupQuiz() {
    if (GameCompleteDialog) GameCompleteDialog->SetActive(false);
    // Extended with the rest of its behaviour by its own component work.
}

void QuizManager::ShowQuestionDialog() {
    // Extended with the rest of its behaviour by its own component work.
    if (QuestionDialog) QuestionDialog->SetActive(true);
}

void QuizManager::HideQuestionDialog() {
    if (QuestionDialog) QuestionDialog->SetActive(false);
}

void QuizManager::ShowAnswerDialog() {
    HideQuestionDialog();
    // Extended with the rest of its behaviour by its own component work.
    if (AnswerDialog) AnswerDialog->SetActive(true);
}
