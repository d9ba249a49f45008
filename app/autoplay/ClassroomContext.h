#pragma once
// What the classroom task players share for one frame: the director and the first-person rig they read,
// the look they turn, the hands they act with, the judgement they judge with, and the two clocks (the
// game clock paces the hands, scaled game time the walking).
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}
class TeacherRig;
class Judgement;
class LookController;
class PlayerControls;
class TeacherSimulationManager;
class WalkController;
namespace teacherSimulation {
class Student;
}

struct ClassroomContext {
    TeacherSimulationManager* director = nullptr;
    TeacherRig* rig = nullptr;
    LookController* look = nullptr;
    WalkController* walk = nullptr;
    PlayerControls* hands = nullptr;
    Judgement* judgement = nullptr;
    double now = 0.0;       // game clock
    double gameTime = 0.0;  // scaled game time

    // The day's class: the students of the classroom the teacher entered, those on screen.
    std::vector<teacherSimulation::Student*> Students() const;
    // Where the class sits (the middle of its students), for looking over it while waiting.
    engine::Vector3 ClassCentre() const;
    // Looks over the class while there is nothing to pick.
    void WatchClass() const;
    // Clicks the first button of `dialog` when it shows (a remark, a summary); whether it showed.
    bool Dismiss(const engine::GameObject* dialog) const;
};
