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

#include "app/autoplay/StudentPicker.h"
#include "platform/engine/Object.h"

struct ClassroomContext;
class HomeWorkPaperController;

class HomeworkPlayer {
public:
    void Play(ClassroomContext& context);
    void Reset();
    std::string Describe() const { return doing_; }
    int papers() const { return papers_; }

private:
    void Mark(ClassroomContext& c, HomeWorkPaperController& homework);

    StudentPicker picker_;
    bool dialogShown_ = false;
    int papers_ = 0;
    std::map<std::pair<int, size_t>, bool> marks_;  // (paper, row) → mark the row as right
    std::string doing_;
};
