#pragma once
// HomeworkPlayer plays the homework check: it points at a student whose sheet still lies on the desk and
// confirms, and when the marking dialog opens it taps each row and marks it with the correct or wrong
// button, right with the player's skill (the truth is whether the row shows the subject's right answer),
// then presses done and closes the remark; after the last paper the controller pays the share of right
// marks.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/autoplay/DialogTaskPlayer.h"

struct ClassroomContext;
class HomeWorkPaperController;

class HomeworkPlayer : public DialogTaskPlayer {
public:
    void Play(ClassroomContext& context);
    void Reset();

private:
    void Mark(ClassroomContext& c, HomeWorkPaperController& homework);

    int papers_ = 0;
    std::map<std::pair<int, size_t>, bool> marks_;  // (paper, row) → mark the row as right
};
