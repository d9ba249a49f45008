/*
 * Drives a school day as a small state machine: ChangeState does the entry work of a stage and
 * NextTask picks the stage that follows. Entering GOTOCLASS draws a task and a classroom, which
 * sets currentTask, the texts and the teacher's path but does not yet start the task. Update waits
 * for the start control and calls the Start method that matches currentTask, which puts the
 * teacher into the working state. TaskComplete ends the chain by turning the reported share into
 * cash, saving it and telling GameManager of the win.
 */
#include "game/simulation/TeacherSimulationManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/simulation/ClassRoom.h"
#include "game/simulation/GameManager.h"
#include "game/simulation/HomeWorkPaperController.h"
#include "game/simulation/QuizManager.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherContainer.h"
#include "game/simulation/TeacherSelector.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;
using OrvikInteractive::RozoVuvOze::SaveData;

namespace {
// Scene objects are optional in the director's eyes: a layout without, say, a vehicle hand simply has
// nothing to hide.
void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

void SetText(const engine::Ref<engine::Text>& widget, const char* text) {
    if (widget) widget->text = text;
}

// A controller that exists but is switched off counts as absent, so no music coroutine is started
// for it.
bool AudioControllerRunning() {
    GDK_SFXController* controller = GDK_SFXController::Instance();
    return controller && controller->isActiveAndEnabled();
}
}  // namespace

void TeacherSimulationManager::Start() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

void TeacherSimulationManager::StartGame() {
    // Students pass through each other and through chairs, so crowded bodies cannot push or block
    // one another.
    const int student = engine::LayerMask::NameToLayer(kStudentLayer);
    engine::Physics::IgnoreLayerCollision(student, student);
    engine::Physics::IgnoreLayerCollision(student, engine::LayerMask::NameToLayer(kChairLayer));
    Show(GameCompleteDialog, false);

    GameManager& bridge = GameManager::Instance();
    // The flag is false on the first run and set below, so that run enters the stage stored in the
    // scene, while later ones begin at GOTOOFFICE whatever the scene holds.
    if (bridge.firstTime) {
        currentState = SIMULATIONSTATE::GOTOOFFICE;
        ChangeState(SIMULATIONSTATE::GOTOOFFICE);
    } else {
        bridge.firstTime = true;
        ChangeState(currentState);
    }
}

void TeacherSimulationManager::ChangeState(SIMULATIONSTATE state) {
    currentState = state;
    switch (state) {
        case SIMULATIONSTATE::TEACHERSLECTION:
            // Everything goes off first, because the two selection objects shown below are among
            // those DisableAllControlls hides.
            DisableAllControlls();
            Show(ClassroomObj, false);
            Show(TeacherSlectionGO, true);
            Show(TeacherSlectionControls, true);
            Invoke(&TeacherSimulationManager::SelectTeacher, kScheduledCallDelaySeconds);
            Show(Strangers, false);
            break;
        case SIMULATIONSTATE::GOTOOFFICE:
            Show(ClassroomObj, true);
            StartMusicLoopIfAudio(SoundType::Home);
            EnableTPS();
            break;
        case SIMULATIONSTATE::GOTOCLASS:
            Show(ClassroomObj, true);
            Show(Strangers, true);
            Show(vehicleHand, false);
            StartMusicLoopIfAudio(SoundType::School);
            // EnableFPS hides the instruction panel, and the call that ChooseTask schedules brings
            // it back a second later. ChooseTask comes before ChooseClassroom so that the teacher
            // holds its task controller before it sets off.
            EnableFPS();
            ChooseTask();
            ChooseClassroom();
            break;
        case SIMULATIONSTATE::TASK:
            Show(ClassroomObj, true);
            Show(Strangers, false);
            break;
        case SIMULATIONSTATE::NONE:
        case SIMULATIONSTATE::GOBACKTOHOME:
            break;
        // currentState has already taken the unknown value here, and NextTask has no case for it,
        // so the day stays put until ChangeState is called with a known stage.
        default:
            engine::Log::Warning("TeacherSimulationManager: unknown stage " +
                                 std::to_string(static_cast<int32_t>(state)));
            break;
    }
}

void TeacherSimulationManager::StartMusicLoopIfAudio(SoundType type) {
    if (AudioControllerRunning()) StartCoroutine(PlayMusicLoop(type));
}

void TeacherSimulationManager::SelectTeacher() {
    TeacherSelector* selector = TeacherSlectionGO ? TeacherSlectionGO->GetComponent<TeacherSelector>() : nullptr;
    if (!selector) {
        engine::Log::Error("TeacherSimulationManager: the teacher-selection stage has no TeacherSelector");
        return;
    }
    selector->SelectTeacher();
}

void TeacherSimulationManager::ChooseTask() {
    // In debug mode the task already stored in currentTask is used instead of a random one, so a
    // chosen task can be repeated.
    if (debug) {
        switch (currentTask) {
            case TASKTYPE::QUESTION:
                SetupQuiz();
                break;
            case TASKTYPE::TASKCHECK:
                SetupHomeWork();
                break;
            case TASKTYPE::EXAM:
                SetupExam();
                break;
            default:
                engine::Log::Warning("TeacherSimulationManager: debug task " +
                                     std::to_string(static_cast<int32_t>(currentTask)) + " is no task");
                break;
        }
        return;
    }
    // The number drawn is not the task's enumeration value.
    switch (engine::Random::Range(0, 3)) {
        case 0:
            SetupHomeWork();
            break;
        case 1:
            SetupExam();
            break;
        // Range leaves out its upper bound, as the index draw in ChooseClassroom also needs, so
        // this case is the 2 and each task has one chance in three.
        default:
            SetupQuiz();
            break;
    }
}

void TeacherSimulationManager::SetupQuiz() {
    // StartQuiz reaches the quiz through the teacher, so the teacher must be current before the
    // task is drawn. SetupHomeWork follows the same rule with the paper controller.
    if (currentTeacher) currentTeacher->quizManager = quizManager;
    AnnounceTask(TASKTYPE::QUESTION, kQuizCaption, kQuizInstruction);
}

void TeacherSimulationManager::SetupExam() {
    AnnounceTask(TASKTYPE::EXAM, kExamCaption, kExamInstruction);
}

void TeacherSimulationManager::SetupHomeWork() {
    if (currentTeacher) currentTeacher->homeWorkManager = paperManager;
    AnnounceTask(TASKTYPE::TASKCHECK, kHomeworkCaption, kHomeworkInstruction);
}

void TeacherSimulationManager::AnnounceTask(TASKTYPE task, const char* caption, const char* instruction) {
    // Update reads currentTask to decide what the start control launches, so it has to agree with
    // the texts set here.
    currentTask = task;
    SetText(taskInstruction, caption);
    SetText(instructionText, instruction);
    Invoke(&TeacherSimulationManager::ShowInstructionDialog, kScheduledCallDelaySeconds);
}

void TeacherSimulationManager::ChooseClassroom() {
    // An empty list has no valid index to draw, so it must be turned away before Range is called.
    if (classRoom.empty()) {
        engine::Log::Error("TeacherSimulationManager: no classrooms to choose the day's classroom from");
        return;
    }
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(classRoom.size())));
    currentClass = classRoom[index];
    if (!currentClass) {
        engine::Log::Error("TeacherSimulationManager: classroom " + std::to_string(index) + " is missing");
        return;
    }
    if (!currentTeacher) {
        engine::Log::Error("TeacherSimulationManager: no teacher to walk to the classroom");
        return;
    }
    // The path is set before the state change, so the teacher already has its route when
    // GoingClass begins.
    currentTeacher->currentPath = currentClass->path;
    currentTeacher->ChangeState(TEACHERSTATE::GoingClass);
}

void TeacherSimulationManager::NextTask() {
    switch (currentState) {
        case SIMULATIONSTATE::NONE:
            ChangeState(SIMULATIONSTATE::TEACHERSLECTION);
            break;
        case SIMULATIONSTATE::TEACHERSLECTION:
            ChangeState(SIMULATIONSTATE::GOTOOFFICE);
            Show(driveManager, true);
            Show(vehicleHand, false);
            break;
        case SIMULATIONSTATE::GOTOOFFICE:
            Show(driveManager, false);
            Show(vehicleHand, false);
            ChangeState(SIMULATIONSTATE::GOTOCLASS);
            break;
        case SIMULATIONSTATE::GOTOCLASS:
            ChangeState(SIMULATIONSTATE::TASK);
            break;
        case SIMULATIONSTATE::TASK:
            // The last two steps record the stage directly, since ChangeState has no entry work
            // for GOBACKTOHOME or NONE. One more call after NONE leads back to the teacher
            // selection.
            currentState = SIMULATIONSTATE::GOBACKTOHOME;
            break;
        case SIMULATIONSTATE::GOBACKTOHOME:
            currentState = SIMULATIONSTATE::NONE;
            break;
    }
}

// Gives each view a blank slate to build on, so callers must show what they need afterwards.
// ClassroomObj, Strangers and vehicleHand are not touched here; the stages handle them.
void TeacherSimulationManager::DisableAllControlls() {
    Show(TeacherSlectionGO, false);
    Show(TeacherSlectionControls, false);
    Show(driveManager, false);
    Show(TPS, false);
    Show(FPS, false);
    Show(FPSControl, false);
    Show(StartTaskButton, false);
    Show(InstructionPanel, false);
    Show(TaskButton, false);
}

void TeacherSimulationManager::EnableFPS() {
    DisableAllControlls();
    Show(driveManager, false);
    Show(FPS, true);
    Show(TPS, false);
    Show(FPSControl, true);
}

void TeacherSimulationManager::EnableTPS() {
    DisableAllControlls();
    // driveManager is shown before its TeacherContainer is looked up, so the chosen model appears
    // under a parent that is already active.
    Show(driveManager, true);
    if (driveManager) {
        if (TeacherContainer* container = driveManager->GetComponentInChildren<TeacherContainer>())
            container->ShowTeacher();
    }
    Show(TPS, true);
    Show(FPS, false);
    // FPSControl is shown in the travel view too, just as in EnableFPS; TPS and FPS are the pair
    // that swaps.
    Show(FPSControl, true);
}

// The panel and TaskButton take turns: showing one hides the other, and HideInstructionDialog
// reverses it.
void TeacherSimulationManager::ShowInstructionDialog() {
    Show(InstructionPanel, true);
    Show(TaskButton, false);
}

void TeacherSimulationManager::HideInstructionDialog() {
    Show(InstructionPanel, false);
    Show(TaskButton, true);
    PlayButtonClicked();
}

void TeacherSimulationManager::Update() {
    if (!engine::Input::GetButtonDown(kStartTaskButton)) return;
    switch (currentTask) {
        case TASKTYPE::QUESTION:
            StartQuiz();
            Show(TaskButton, false);
            PlayButtonClicked();
            break;
        case TASKTYPE::EXAM:
            StartExam();
            Show(TaskButton, false);
            PlayButtonClicked();
            break;
        case TASKTYPE::TASKCHECK:
            StartHomeWork();
            PlayButtonClicked();
            break;
        default:
            break;
    }
}

void TeacherSimulationManager::StartQuiz() {
    if (!currentTeacher) {
        engine::Log::Error("TeacherSimulationManager: no teacher to run the quiz");
        return;
    }
    // The quiz is prepared before the state change, so the teacher enters AskingQuestion with its
    // subject matter in place. A teacher without a quiz controller still changes state.
    // StartHomeWork keeps the same order with SelectSubject.
    if (currentTeacher->quizManager) currentTeacher->quizManager->SetupQuiz();
    currentTeacher->ChangeState(TEACHERSTATE::AskingQuestion);
    Show(StartTaskButton, false);
}

void TeacherSimulationManager::StartExam() {
    if (!currentTeacher) {
        engine::Log::Error("TeacherSimulationManager: no teacher to run the exam");
        return;
    }
    currentTeacher->ChangeState(TEACHERSTATE::TakingTest);
    Show(StartTaskButton, false);
}

void TeacherSimulationManager::StartHomeWork() {
    if (!currentTeacher) {
        engine::Log::Error("TeacherSimulationManager: no teacher to check the homework");
        return;
    }
    if (currentTeacher->homeWorkManager) currentTeacher->homeWorkManager->SelectSubject();
    currentTeacher->ChangeState(TEACHERSTATE::CheckingTask);
    Show(StartTaskButton, false);
}

int32_t TeacherSimulationManager::Payout(int32_t totalCash, float amount) {
    // With totalCash 1000, a share of 0.75 gives 750, and 0.3335 gives about 333.5, which the
    // final cast cuts to 333.
    const float cash = static_cast<float>(totalCash) * amount;
    // Comparisons with NaN are false, so it would slip past both bounds below and reach the cast,
    // where converting it to an integer is undefined behaviour.
    if (std::isnan(cash)) return 0;
    // 2^31 is exactly representable as a float; int32 max is not, so compare against the bound itself.
    constexpr float kLimit = 2147483648.0f;
    if (cash >= kLimit) return std::numeric_limits<int32_t>::max();
    // The lower bound is strict because -2^31 itself fits in an int32, whereas +2^31 does not and
    // is caught by the >= above.
    if (cash < -kLimit) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(cash);
}

void TeacherSimulationManager::TaskComplete(float amount) {
    CashEarned = Payout(totalCash, amount);
    // Payout pays 0 for NaN, so the share reported alongside it is 0 as well.
    paidShare = std::isnan(amount) ? 0.0f : amount;
    if (remarksText) remarksText->text = kPayoutPrefix + std::to_string(CashEarned) + kPayoutSuffix;

    GameManager& bridge = GameManager::Instance();
    // The pay must land in the saved coins even if nothing loaded the save record before this day.
    bridge.EnsureSaveRecord();
    if (auto record = SaveData::Instance()) {
        // The sum is made in 64 bits and then clamped: 2147483600 coins plus 750 would overflow 32
        // bits, but is stored as 2147483647.
        const int64_t coins = static_cast<int64_t>(record->Coins) + CashEarned;
        record->Coins = static_cast<int>(
            std::clamp<int64_t>(coins, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    // Saving follows the change to Coins and comes before GameWin, so the pay is in the record
    // before the win is handled.
    GDK_SaveSystem::SaveProgress();

    bridge.UpdateCash(CashEarned);
    bridge.GameWin();
    engine::Log::Info(std::to_string(CashEarned));
}

// Null is accepted and leaves no current teacher, in which case the Start methods log an error and
// return. The previous teacher's object stays as active as it was.
void TeacherSimulationManager::ChangeTeacher(Teacher* teacher) {
    currentTeacher = teacher;
    if (teacher) teacher->gameObject()->SetActive(true);
}

engine::Routine TeacherSimulationManager::PlayMusicLoop(SoundType type) {
    co_await engine::WaitForEndOfFrame{};
    // Availability is tested again because the controller may have gone between the start of the
    // coroutine and the end of the frame.
    if (GameManager::Instance().IsSFXControllerAvailable()) GDK_SFXController::Instance()->CrossFadeMusicLoop(type);
}

void TeacherSimulationManager::PlaySingleMusic(SoundType type) {
    if (GameManager::Instance().IsSFXControllerAvailable()) GDK_SFXController::Instance()->PlaySingleSFX(type);
}

void TeacherSimulationManager::PlayButtonClicked() {
    PlaySingleMusic(SoundType::ButtonPressed);
}
