#pragma once
// QuizPlayer plays the class quiz: for each question it points at one of the raised hands and confirms,
// waits for the answer, and judges it with the correct or wrong button, right with the player's skill (the
// truth is the question's answer in the quiz data). After the last question it closes the summary, which
// pays the share of right judgements.
#include <memory>
#include <string>

#include "app/autoplay/DialogTaskPlayer.h"

struct ClassroomContext;
class QuizManager;

class QuizPlayer : public DialogTaskPlayer {
public:
    void Play(ClassroomContext& context);
    void Reset();

private:
    void Judge(ClassroomContext& c, QuizManager& quiz);

    bool pressCorrect_ = false;  // the button chosen for the answer on screen
};
