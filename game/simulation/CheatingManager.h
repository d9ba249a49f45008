#pragma once
// CheatingManager runs the exam task: it owns the exam clock and picks, each time the teacher asks, one
// student of the class to cheat. Caught students leave the pool; when the pool is empty it is refilled with
// the whole class of the classroom the teacher entered.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace teacherSimulation {
class Student;
}
class TeacherSimulationManager;

class CheatingManager : public engine::Component {
public:
    std::vector<engine::Ref<teacherSimulation::Student>> students;
    engine::Ref<engine::GameObject> timerGo;

    void Start() override;
    void StartTimer();
    // One student of the pool starts cheating; the teacher shows the warning.
    void StartCheat();
    void RemoveCheater(teacherSimulation::Student* std);
    // Extended with the rest of its behaviour by its own component work.

private:
    std::vector<engine::Ref<teacherSimulation::Student>> Cheaters;
    engine::Ref<TeacherSimulationManager> tsm;
};
