#pragma once
// Teacher is the component on the first-person teacher character and the hub of a classroom task: the task
// controllers and the students ask it to change activity, and the entry action of the new activity calls
// back into the task controller or changes students' states. Each physics step it ticks the current
// activity: guiding the walk to the day's classroom along its waypoints, waiting for the player to pick a
// student with a raised hand or a homework sheet, and, in the exam, scheduling cheating attempts, showing
// the warning and catching the cheater the player points at.
#include <cstdint>
#include <vector>

#include "game/simulation/SimulationTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

class CheatingManager;
class ClassRoom;
class ClassroomSlection;
class HomeWorkPaperController;
class NavArrow;
class QuizManager;
class StudentSelection;
class TeacherSimulationManager;
namespace teacherSimulation {
class Student;
}

class Teacher : public engine::Component {
public:
    static constexpr float kWaypointReach = 3.0f;   // units from a waypoint at which the arrow moves on
    static constexpr float kWarningSeconds = 2.0f;  // how long the cheating warning shows
    static constexpr float kHandRaiseDelaySeconds = 3.0f;
    static constexpr int kHandRaiseDraws = 10;
    static constexpr float kHandRaiseStepSeconds = 0.01f;
    static constexpr float kIndicatorSetBack = 0.5f;  // the destination marker stands this far before the door

    engine::Ref<HomeWorkPaperController> homeWorkManager;
    engine::Ref<QuizManager> quizManager;
    engine::Ref<CheatingManager> cheatingManager;
    TEACHERSTATE currentState = TEACHERSTATE::GoingToOffice;
    engine::Ref<ClassRoom> currentClass;  // the classroom whose door was opened last
    engine::Ref<StudentSelection> stdSelection;
    engine::Ref<ClassroomSlection> clsSelection;
    std::vector<engine::Ref<engine::Transform>> currentPath;
    engine::Ref<NavArrow> navArrow;
    int32_t currentPathIndex = 0;
    engine::Ref<engine::Text> waningText;
    engine::Ref<engine::GameObject> distinationIndicator;
    int32_t cheaterCheated = 0;
    int32_t cheaterCaught = 0;

    void ChangeState(TEACHERSTATE state);
    // Ends the running cheating attempt and schedules the next one; callbyStudent: it ran out uncaught.
    void NextCheat(bool callbyStudent);
    // The homework tick.
    void CheckHomeWork();
    // Lowers every raised hand except the chosen student's.
    void HandsDown();

    void Start() override;
    void FixedUpdate() override;

    // Read-only views, for diagnostics.
    teacherSimulation::Student* chosenStudent() const { return currentStudent.get(); }
    float warningSecondsLeft() const { return warningTime; }
    float nextCheatSeconds() const { return nextCheatTime; }
    bool cheatingRunning() const { return isCheating; }
    const std::vector<engine::Ref<teacherSimulation::Student>>& raisedHands() const { return handRaisingStudents; }

private:
    void AskingQuestionTick();
    void TakingTestTick(float dt);
    void GoingToClassTick();
    engine::Routine ChangeStudentToIdle();
    engine::Routine RaiseHand();
    void ReactToLastStudent(bool good);
    TeacherSimulationManager* Director();

    engine::Ref<teacherSimulation::Student> currentStudent;
    std::vector<engine::Ref<teacherSimulation::Student>> handRaisingStudents;
    engine::Ref<engine::Transform> self;
    engine::Ref<TeacherSimulationManager> tsm;
    float warningTime = 0.0f;
    float nextCheatTime = 5.0f;
    bool isCheating = false;
    engine::RoutineHandle raiseHand_;
};
