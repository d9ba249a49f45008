#pragma once
// TeacherSimulationManager is the director of a school day in the gameplay scene. It decides which stage of
// the day the player is in (teacher selection, travel to school, walk to the classroom, the task), switches
// between the third-person travel view and the first-person classroom view, draws the day's task and
// classroom, shows the task instructions, starts the task on the "Start Task" control and pays out when the
// task controller reports its result.
//
// The director keeps nothing between days: a day is one load of the gameplay scene. What survives is the
// bridge's firstTime flag (later days skip the teacher selection) and the saved coins.
#include <cstdint>
#include <vector>

#include "game/simulation/SimulationTypes.h"
#include "game/simulation/SoundType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

class ClassRoom;
class HomeWorkPaperController;
class QuizManager;
class Teacher;

class TeacherSimulationManager : public engine::Component {
public:
    // The day's fixed texts. The instruction texts keep their odd spacing.
    static constexpr const char* kQuizCaption = "Ask questions to your students";
    static constexpr const char* kQuizInstruction =
        "Todays TaskConduct class quiz.\n Place pointer towards the student, raising his/her hand.";
    static constexpr const char* kExamInstruction = "Todays Task \nGoto the exam hall. ";
    static constexpr const char* kExamCaption = "Find the student who is cheating. ";
    static constexpr const char* kHomeworkInstruction =
        "Todays Task Check home work.\n Place pointer to the student and check his/her homework";
    static constexpr const char* kHomeworkCaption = "Check home work ";
    static constexpr const char* kPayoutPrefix = "Task Completed\nYou have earned ";
    static constexpr const char* kPayoutSuffix = "$ today";
    static constexpr const char* kStartTaskButton = "Start Task";
    static constexpr const char* kStudentLayer = "Student";
    static constexpr const char* kChairLayer = "Chair";
    static constexpr float kScheduledCallDelaySeconds = 1.0f;
    static constexpr int kTargetFrameRate = 60;

    engine::Ref<Teacher> currentTeacher;
    float teacherOutsideSpeed = 5.0f;
    float teacherInsideClassSpeed = 2.0f;
    engine::Ref<HomeWorkPaperController> paperManager;
    engine::Ref<QuizManager> quizManager;
    engine::Ref<engine::GameObject> TeacherSlectionGO;
    engine::Ref<engine::GameObject> TeacherSlectionControls;
    engine::Ref<engine::GameObject> driveManager;
    engine::Ref<engine::GameObject> TPS;
    engine::Ref<engine::GameObject> FPS;
    engine::Ref<engine::GameObject> FPSControl;
    engine::Ref<engine::GameObject> ClassroomObj;
    engine::Ref<engine::GameObject> Strangers;
    engine::Ref<engine::GameObject> vehicleHand;
    engine::Ref<engine::GameObject> TaskButton;
    engine::Ref<engine::GameObject> StartTaskButton;
    engine::Ref<engine::GameObject> InstructionPanel;
    engine::Ref<engine::Text> instructionText;
    engine::Ref<engine::Text> remarksText;
    engine::Ref<engine::Text> taskInstruction;
    std::vector<engine::Ref<ClassRoom>> classRoom;
    engine::Ref<ClassRoom> currentClass;
    int32_t currentIndex = 0;
    int32_t CashEarned = 0;
    // The share of the task done right that CashEarned paid (0 to 1). The task's own counters may move on
    // after the payout (an exam's students go on cheating until the day is won), so this is the one to report.
    float paidShare = 0.0f;
    int32_t totalCash = 1000;
    engine::Ref<engine::GameObject> GameCompleteDialog;
    bool debug = false;
    SIMULATIONSTATE currentState = SIMULATIONSTATE::NONE;  // the scene's value is the first day's stage
    TASKTYPE currentTask = TASKTYPE::QUESTION;

    // Begins a day; the gameplay frame calls it each time the gameplay layer is enabled.
    void StartGame();
    void ChangeState(SIMULATIONSTATE state);
    void NextTask();
    void EnableFPS();
    void EnableTPS();
    void ShowInstructionDialog();
    void HideInstructionDialog();
    void StartQuiz();
    void StartExam();
    void StartHomeWork();
    // amount: the share of the task done right, 0 to 1.
    void TaskComplete(float amount);
    void ChangeTeacher(Teacher* teacher);
    engine::Routine PlayMusicLoop(SoundType type);
    void PlaySingleMusic(SoundType type);
    void PlayButtonClicked();
    // Scheduled one second into the teacher selection.
    void SelectTeacher();

    // totalCash × amount, truncated toward zero; beyond the 32-bit range it saturates, not a number pays 0.
    static int32_t Payout(int32_t totalCash, float amount);

    void Start() override;
    void Update() override;

private:
    void DisableAllControlls();
    void ChooseTask();
    void ChooseClassroom();
    void SetupQuiz();
    void SetupExam();
    void SetupHomeWork();
    // The day's task, its caption and instruction set, and the instruction dialog shown shortly after.
    void AnnounceTask(TASKTYPE task, const char* caption, const char* instruction);
    void StartMusicLoopIfAudio(SoundType type);
};
