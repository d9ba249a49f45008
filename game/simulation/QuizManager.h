#pragma once
// QuizManager runs the quiz task: it prepares up to three questions of one subject, shows each question
// while students raise their hands, shows the answer the chosen student gave and counts the player's right
// judgements, then pays their share through the director.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class QuizManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> QuestionDialog;
    engine::Ref<engine::GameObject> AnswerDialog;
    engine::Ref<engine::GameObject> GameCompleteDialog;
    // The player's last judgement was the correct button; the teacher reads it for the student's reaction.
    bool rightAnswer = false;

    void SetupQuiz();
    void ShowQuestionDialog();
    void ShowAnswerDialog();
    void HideQuestionDialog();
    // Extended with the rest of its behaviour by its own component work.
};
