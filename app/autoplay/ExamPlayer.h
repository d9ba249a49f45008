#pragma once
// ExamPlayer plays the exam: it watches the class while the clock runs, and each time a student starts
// cheating it judges once whether it notices in time; a noticed cheater is pointed at and confirmed before
// the attempt runs out. When the clock ends it closes the result dialog, which pays the caught share.
// Judging wrong here means letting the cheater go unnoticed.
#include <map>
#include <memory>
#include <string>

#include "app/autoplay/StudentPicker.h"
#include "game/simulation/SimulationTypes.h"
#include "platform/engine/Object.h"

struct ClassroomContext;

class ExamPlayer {
public:
    void Play(ClassroomContext& context);
    void Reset();
    std::string Describe() const { return doing_; }

private:
    struct Watch {
        STUDENTSTATE state = STUDENTSTATE::IdleSitting;
        bool chase = false;  // this attempt was noticed
    };
    std::map<std::shared_ptr<engine::LifeToken>, Watch> watched_;
    StudentPicker picker_;
    std::string doing_;
};
