#pragma once
// ClassRoom holds one class of students and the waypoint path from the school entrance to its door. Its
// students stay hidden until the door is opened; then they appear one by one, and closing the door behind
// the teacher shows whoever is still missing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace teacherSimulation {
class Student;
}
class TeacherSimulationManager;

class ClassRoom : public engine::Component {
public:
    float timeForEachItemToActivate = 0.05f;
    std::vector<engine::Ref<teacherSimulation::Student>> students;  // collected on the first tick
    std::vector<engine::Ref<engine::Transform>> path;
    engine::Ref<TeacherSimulationManager> tsm;

    void Start() override;
    // The door opened: this becomes the teacher's classroom and the students appear one by one.
    void Activate();
    // The door closed behind the teacher: every student is shown at once.
    void DeActivate();

private:
    engine::Routine ShowStudents();
    engine::RoutineHandle showing_;
};
