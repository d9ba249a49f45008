#pragma once
// StudentPicker points the crosshair at one student and confirms with the action key, the way every
// classroom task chooses a student. It aims at a point of the student that the view reaches past the
// others (head first, then around and below it), and presses only while the crosshair's own detection
// rests on that student, so a press never confirms whoever happens to sit in front. When others cover the
// student wholly it says so, and the task player moves to where it can see.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "game/simulation/SimulationTypes.h"
#include "platform/engine/Object.h"

struct ClassroomContext;
namespace teacherSimulation {
class Student;
}

class StudentPicker {
public:
    static constexpr float kPressWithinDegrees = 6.0f;
    static constexpr double kCoveredSeconds = 0.3;  // wholly covered this long: report it

    enum class Result { Aiming, Pressed, Covered };

    Result Pick(teacherSimulation::Student* target, ClassroomContext& context);
    teacherSimulation::Student* target() const { return target_.get(); }
    void Reset();

    // The student to pick: the one being picked while `wanted` still holds for it, else the wanted one
    // nearest the view, passing over those found wholly covered. Null when there is none; those passed over
    // are then looked at afresh next time.
    teacherSimulation::Student* Choose(ClassroomContext& context,
                                       const std::function<bool(teacherSimulation::Student*)>& wanted);
    // Picks `target`; when others cover it, walks to where it can be seen, or passes it over for now when no
    // such place exists. Walks on towards a goal set earlier.
    void PickOrGoRound(teacherSimulation::Student* target, ClassroomContext& context);

    // What a task says it does while choosing: the teacher not yet ready, no wanted student, and the
    // prefix of the chosen student's name.
    struct Wording {
        const char* waiting;
        const char* none;
        const char* choosing;
    };
    // The choosing half of a classroom task: while the teacher is in `ready`, picks a wanted student (the one
    // Choose gives); otherwise, or with none wanted, looks over the class. `doing` says which, in `words`.
    void Serve(ClassroomContext& context, TEACHERSTATE ready,
               const std::function<bool(teacherSimulation::Student*)>& wanted, const Wording& words,
               std::string& doing);

private:
    engine::Ref<teacherSimulation::Student> target_;
    double coveredSince_ = -1.0;
    std::set<std::shared_ptr<engine::LifeToken>> covered_;  // students kept out of view by others
};
