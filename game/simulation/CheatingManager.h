#pragma once
// CheatingManager runs the exam task: it owns the exam clock and picks, each time the teacher asks, one
// student of the class to cheat. Caught students leave the pool; when the pool is empty it is refilled with
// the whole class of the classroom the teacher entered. When the clock runs out it freezes the game and shows
// how many cheaters were caught; closing that dialog pays the caught share through the director.
//
// The counters it reports live on the teacher (cheaterCaught, cheaterCheated): the teacher's exam tick and
// the students' Cheating and Caught states keep them.
#include <string>
#include <vector>

#include "game/simulation/FieldHook.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

namespace teacherSimulation {
class Student;
}
class TeacherSimulationManager;
class Timer;

class CheatingManager : public engine::Component {
public:
    static constexpr const char* kResultPrefix = "You have caught ";
    static constexpr const char* kResultMiddle = " Cheaters out of ";
    static constexpr const char* kResultSuffix = ".";
    static constexpr const char* kShareLogPrefix = "%age: ";

    std::vector<engine::Ref<teacherSimulation::Student>> students;
    engine::Ref<Timer> timer;
    engine::Ref<engine::GameObject> timerGo;
    engine::Ref<engine::GameObject> remarksDialog;
    engine::Ref<engine::Text> remarksText;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void StartTimer();
    // One student of the pool starts cheating; the teacher shows the warning.
    void StartCheat();
    void RemoveCheater(teacherSimulation::Student* std);
    // The clock ran out: show the result and freeze the exam.
    void OnTimerComplete();
    // The result dialog's button: pays the caught share and lets time run again.
    void HideRemarksDialog();

    // "You have caught 3 Cheaters out of 4."
    static std::string ResultText(int caught, int cheated);
    // caught / (caught + cheated); not a number when there was no attempt at all (the director pays 0).
    static float Share(int caught, int cheated);

    const std::vector<engine::Ref<teacherSimulation::Student>>& pool() const { return Cheaters; }

private:
    void ShowRemarksDialog();
    void Subscribe();
    TeacherSimulationManager* Director();

    std::vector<engine::Ref<teacherSimulation::Student>> Cheaters;
    engine::Ref<TeacherSimulationManager> tsm;
    FieldHook<Timer> timerHook_;  // OnTimerComplete on the clock
};
