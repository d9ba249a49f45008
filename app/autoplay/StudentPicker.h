#pragma once
// StudentPicker points the crosshair at one student and confirms with the action key, the way every
// classroom task chooses a student. It presses only while the crosshair's own detection rests on that
// student, so a press never confirms whoever happens to sit in front. When another student keeps covering
// the one it wants, it tries a higher and a lower point of the body before it gives up on that student
// for a while.
#include "platform/engine/Object.h"

struct ClassroomContext;
namespace teacherSimulation {
class Student;
}

class StudentPicker {
public:
    static constexpr float kPressWithinDegrees = 6.0f;
    static constexpr double kCoveredSeconds = 0.6;  // aimed this long at a covered student: try another point

    enum class Result { Aiming, Pressed, Covered };

    Result Pick(teacherSimulation::Student* target, ClassroomContext& context);
    teacherSimulation::Student* target() const { return target_.get(); }
    void Reset();

private:
    engine::Ref<teacherSimulation::Student> target_;
    int point_ = 0;  // which point of the body is aimed at
    double coveredSince_ = -1.0;
};
