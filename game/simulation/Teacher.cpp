/*
 * Runs the teacher's activities as a state machine. ChangeState performs the entry action of a new
 * activity, and FixedUpdate then ticks the current one; activities without a tick wait for another
 * ChangeState call. The ticks choose currentStudent through the selection pointer, and later entry
 * actions act on that student, so it has to be set before the state changes. Hand raising and the
 * return to idle run as coroutines beside the ticks.
 */
#include "game/simulation/Teacher.h"

#include <algorithm>
#include <string>

#include "game/simulation/CheatingManager.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/ClassroomSlection.h"
#include "game/simulation/Door.h"
#include "game/simulation/HomeWorkPaperController.h"
#include "game/simulation/QuizManager.h"
#include "game/simulation/Student.h"
#include "game/simulation/StudentSelection.h"
#include "game/simulation/TeacherConstants.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/FpCharacterController.h"
#include "game/world/NavArrow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

using teacherSimulation::Student;

namespace {
// Seconds until the next cheating attempt: a whole number from 10 to 14.
float DrawNextCheatTime() {
    // The integer range leaves out its upper bound, hence 15.
    return static_cast<float>(engine::Random::Range(10, 15));
}

// Compares identity, so the same student object is found whatever its state.
bool Contains(const std::vector<engine::Ref<Student>>& list, const Student* s) {
    return std::any_of(list.begin(), list.end(), [s](const engine::Ref<Student>& r) { return r.get() == s; });
}
}  // namespace

void Teacher::Start() {
    if (waningText) waningText->gameObject()->SetActive(false);
    tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    // Waypoint distances are measured from the body that actually walks, which may be a child of
    // this object.
    if (auto* body = GetComponentInChildren<FpCharacterController>(true)) {
        self = body->transform();
    } else {
        engine::Log::Warning("Teacher: no first-person controller below " + gameObject()->name +
                             "; measuring waypoints from the teacher itself");
        self = transform();
    }
    if (distinationIndicator) distinationIndicator->SetActive(false);
}

// Repeats the lookup as long as no director is known, so one that appears after Start is still
// found. May return null.
TeacherSimulationManager* Teacher::Director() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    return tsm.get();
}

void Teacher::ChangeState(TEACHERSTATE state) {
    currentState = state;
    // Hidden on every change; during the walk GoingToClassTick switches it on again.
    if (distinationIndicator) distinationIndicator->SetActive(false);

    switch (state) {
        case TEACHERSTATE::AskingQuestion:
            // A student still set here answered the previous question. Without a quiz controller
            // the reaction counts as a wrong answer.
            if (currentStudent) ReactToLastStudent(quizManager && quizManager->rightAnswer);
            if (quizManager) quizManager->ShowQuestionDialog();
            // One hand-raising pass at a time: a new question replaces a pass still running.
            if (raiseHand_.IsRunning()) StopCoroutine(raiseHand_);
            raiseHand_ = StartCoroutine(RaiseHand());
            break;
        case TEACHERSTATE::CheckingTask:
            if (currentStudent) ReactToLastStudent(homeWorkManager && homeWorkManager->goodRemarks);
            break;
        case TEACHERSTATE::TakingTest:
            if (cheatingManager) cheatingManager->StartTimer();
            isCheating = false;
            nextCheatTime = DrawNextCheatTime();
            break;
        case TEACHERSTATE::ListeningAnswer:
            // Relies on currentStudent already being the chosen one, whose hand must not be
            // lowered.
            HandsDown();
            break;
        case TEACHERSTATE::GivingRemarks:
            if (quizManager) quizManager->ShowAnswerDialog();
            break;
        case TEACHERSTATE::MarkingHomeWork:
            if (homeWorkManager) homeWorkManager->ShowHomeWorkDialog();
            // Hiding the sheet also takes the student out of the choice, since CheckHomeWork
            // accepts only students with an active sheet.
            if (currentStudent && currentStudent->papersheet) currentStudent->papersheet->SetActive(false);
            break;
        case TEACHERSTATE::GoingClass:
            if (navArrow) navArrow->gameObject()->SetActive(true);
            if (currentPathIndex < 0 || static_cast<size_t>(currentPathIndex) >= currentPath.size()) {
                engine::Log::Error("Teacher: no waypoint " + std::to_string(currentPathIndex) +
                                   " on the path to the classroom");
            } else if (navArrow) {
                navArrow->target = currentPath[static_cast<size_t>(currentPathIndex)];
            }
            break;
        case TEACHERSTATE::Warning:
            // Sets the state directly instead of entering TakingTest again, which would call
            // StartTimer and draw a new cheating time. The zero warning time hides the warning at
            // the next tick.
            currentState = TEACHERSTATE::TakingTest;
            warningTime = 0.0f;
            break;
        case TEACHERSTATE::GettingHomeWork:
        case TEACHERSTATE::GoingToOffice:
            break;
    }
}

// Needs a non-null currentStudent, which both callers check. The cheer variant is 0 for a good
// result and 1 for a bad one; a student without an animator skips the animation but still returns
// to idle.
void Teacher::ReactToLastStudent(bool good) {
    if (engine::Animator* a = currentStudent->anim.get()) {
        a->SetInteger(TeacherConstants::ANIM_CHEERVAL, good ? 0 : 1);
        a->SetBool(TeacherConstants::ANIM_CHEER, true);
    }
    StartCoroutine(ChangeStudentToIdle());
}

void Teacher::FixedUpdate() {
    switch (currentState) {
        case TEACHERSTATE::AskingQuestion:
            AskingQuestionTick();
            break;
        case TEACHERSTATE::CheckingTask:
            CheckHomeWork();
            break;
        case TEACHERSTATE::TakingTest:
            TakingTestTick(engine::Time::fixedDeltaTime());
            break;
        case TEACHERSTATE::GoingClass:
            GoingToClassTick();
            break;
        default:
            break;
    }
}

// Only a student with a raised hand, in state AskingQuestion, can be chosen; pointing at another
// one just switches the selector off.
void Teacher::AskingQuestionTick() {
    Student* s = stdSelection ? stdSelection->Pointer() : nullptr;
    if (!s) return;
    if (s->currentState != STUDENTSTATE::AskingQuestion) {
        if (stdSelection->selector) stdSelection->selector->SetActive(false);
        return;
    }
    currentStudent = s;
    // The teacher changes first: this lowers the other hands and ends the tick's search, and only
    // then does the student begin to answer.
    ChangeState(TEACHERSTATE::ListeningAnswer);
    s->changeState(STUDENTSTATE::GivingAnswer);
    stdSelection->HidePointer();
}

// Accepts a student who sits idle with a visible sheet. Anyone else is ignored, and the teacher
// keeps waiting in CheckingTask.
void Teacher::CheckHomeWork() {
    Student* s = stdSelection ? stdSelection->Pointer() : nullptr;
    if (!s || s->currentState != STUDENTSTATE::IdleSitting || !s->papersheet || !s->papersheet->activeInHierarchy())
        return;
    currentStudent = s;
    ChangeState(TEACHERSTATE::GettingHomeWork);
    s->changeState(STUDENTSTATE::GivingHomeWork);
    stdSelection->HidePointer();
}

// The warning is set at the end of a tick and shown from the next. With steps of 0.02 s it falls
// from 2.0 to 1.98 and so on, and the text disappears once the value is below zero.
void Teacher::TakingTestTick(float dt) {
    warningTime -= dt;
    if (waningText) waningText->gameObject()->SetActive(warningTime >= 0.0f);

    if (Student* s = stdSelection ? stdSelection->Pointer() : nullptr) {
        if (s->currentState == STUDENTSTATE::Cheating) {
            currentStudent = s;
            // Only a student in state Cheating gets here, so leaving that state keeps the same
            // catch from being handled twice.
            s->changeState(STUDENTSTATE::Caught);
            if (cheatingManager) cheatingManager->RemoveCheater(s);
            stdSelection->HidePointer();
        } else if (stdSelection->selector) {
            stdSelection->selector->SetActive(false);
        }
    }

    nextCheatTime -= dt;
    // The countdown goes on below zero during an attempt; isCheating holds back a second one until
    // NextCheat clears it and draws a new time.
    if (nextCheatTime < 0.0f && !isCheating) {
        if (cheatingManager) {
            cheatingManager->StartCheat();
        } else {
            engine::Log::Error("Teacher: no exam controller to start a cheating attempt");
        }
        // Set even without an exam controller, so the error is logged once and not at every step.
        isCheating = true;
        warningTime = kWarningSeconds;
    }
}

void Teacher::GoingToClassTick() {
    TeacherSimulationManager* director = Director();
    // Once the director has reached the task, the guidance stops.
    if (director && director->currentState == SIMULATIONSTATE::TASK) return;

    if (!currentPath.empty() && currentPath.back() && distinationIndicator) {
        engine::Transform* marker = distinationIndicator->transform();
        // Set back against the marker's own forward direction: with the last waypoint at z = 10
        // and forward along +z, the marker stands at z = 9.5.
        marker->SetPosition(currentPath.back()->position() - kIndicatorSetBack * marker->forward());
    }
    if (distinationIndicator) distinationIndicator->SetActive(true);
    if (clsSelection) clsSelection->Pointer();

    const auto count = static_cast<int32_t>(currentPath.size());
    if (currentPathIndex < 0 || currentPathIndex >= count || !self) return;
    engine::Transform* waypoint = currentPath[static_cast<size_t>(currentPathIndex)].get();
    if (!waypoint) return;
    if (engine::Vec::Distance(self->position(), waypoint->position()) < kWaypointReach) {
        // The index stops at the last waypoint: with four waypoints it goes from 0 to 3 and stays
        // there, so the arrow keeps pointing at the door. At most one waypoint is passed per step.
        if (currentPathIndex != count - 1) currentPathIndex += 1;
        if (navArrow) navArrow->target = currentPath[static_cast<size_t>(currentPathIndex)];
    }
}

// The new time replaces whatever is left of the old one. It counts down only while TakingTest is
// ticking.
void Teacher::NextCheat(bool callbyStudent) {
    isCheating = false;
    if (callbyStudent) cheaterCheated += 1;
    nextCheatTime = DrawNextCheatTime();
}

void Teacher::HandsDown() {
    for (auto& s : handRaisingStudents)
        if (s && s.get() != currentStudent.get()) s->changeState(STUDENTSTATE::IdleSitting);
    // Emptied so that the next pass starts afresh and may draw the same students again.
    handRaisingStudents.clear();
}

engine::Routine Teacher::ChangeStudentToIdle() {
    // Lets the cheer flag set by ReactToLastStudent stand until the frame ends before the student
    // changes state.
    co_await engine::WaitForEndOfFrame{};
    if (currentStudent) currentStudent->changeState(STUDENTSTATE::IdleSitting);
}

engine::Routine Teacher::RaiseHand() {
    // A pass that was stopped midway may have left hands up; they are lowered before the new
    // question's delay starts.
    for (auto& s : handRaisingStudents)
        if (s) s->changeState(STUDENTSTATE::IdleSitting);
    handRaisingStudents.clear();

    co_await engine::WaitForSeconds{kHandRaiseDelaySeconds};

    Door* door = clsSelection ? clsSelection->currentDoor.get() : nullptr;
    ClassRoom* room = door ? door->classRoom.get() : nullptr;
    if (!room) {
        engine::Log::Warning("Teacher: no opened classroom to raise hands in");
        co_return;
    }
    // A copy, because the loop below is suspended between draws and the room's own list could
    // change in the meantime.
    const std::vector<engine::Ref<Student>> students = room->students;
    if (students.empty()) co_return;

    for (int draw = 0; draw < kHandRaiseDraws; ++draw) {
        // The player may pick a student while hands are still going up; the pass ends with the question.
        if (currentState != TEACHERSTATE::AskingQuestion) co_return;
        Student* s = students[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(students.size())))].get();
        // A student drawn twice uses up a draw without effect, so ten draws raise at most ten
        // hands, and fewer when draws repeat or the class is small.
        if (s && !Contains(handRaisingStudents, s)) {
            handRaisingStudents.push_back(s);
            s->changeState(STUDENTSTATE::AskingQuestion);
        }
        co_await engine::WaitForSeconds{kHandRaiseStepSeconds};
    }
}
