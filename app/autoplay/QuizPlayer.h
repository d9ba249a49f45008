#pragma once
// QuizPlayer plays the class quiz: for each question it points at one of the raised hands and confirms,
// waits for the answer, and judges it with the correct or wrong button, right with the player's skill (the
// truth is the question's answer in the quiz data). After the last question it closes the summary, which
// pays the share of right judgements.
#include <memory>
#include <string>

#include "app/autoplay/StudentPicker.h"
#include "platform/engine/Object.h"

struct ClassroomContext;
class QuizManager;

class QuizPlayer {
public:
    void Play(ClassroomContext& context);
    void Reset();
    std::string Describe() const { return doing_; }
    int judged() const { return judged_; }

private:
    void Judge(ClassroomContext& c, QuizManager& quiz);

    StudentPicker picker_;
    bool answerShown_ = false;
    bool pressCorrect_ = false;  // the button chosen for the answer on screen
    int judged_ = 0;
    std::string doing_;
};
