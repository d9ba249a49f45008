/*
 * Runs a student as a state machine in two halves: changeState performs the entry actions of a
 * state, and FixedUpdate advances the clocks of the timed ones. Chats, cheating attempts and
 * answers finish by calling changeState again; cheating, answers and the homework hand-over also
 * report to the current teacher, found through the director. Two students share a chat through
 * their engagedStudents lists, and emptying one list makes its owner leave too. The writing pose
 * is applied separately, in the animator's IK callback, which goes by currentState.
 */
#include "game/simulation/Student.h"

#include <algorithm>
#include <string>

#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherConstants.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/ThirdPersonCharacter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace teacherSimulation {

using TC = TeacherConstants;

void Student::Awake() {
    BindGivePaper();
}

// Called from both Awake and Start; the flag keeps the handler from being added twice. Without an
// animator the flag stays false, so Start can still bind one.
void Student::BindGivePaper() {
    if (givePaperBound_ || !anim) return;
    anim->AddEventHandler(kGivePaperEvent, this, &Student::GivePaper);
    givePaperBound_ = true;
}

void Student::Start() {
    BindGivePaper();  // an animator assigned after creation
    tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    thirdperson = GetComponent<ThirdPersonCharacter>();
    // Entering the scene's value through changeState brings animator, capsule and props in line
    // with it; the field alone would not.
    changeState(currentState);
}

TeacherSimulationManager* Student::Director() {
    // A student may be told to change state before its own first tick (a class shown and driven in the same
    // frame), so the director is looked up on demand as well.
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    return tsm.get();
}

// Null, with an error logged, when the director or its current teacher is absent, so callers must
// test the result.
Teacher* Student::CurrentTeacher() {
    TeacherSimulationManager* director = Director();
    Teacher* teacher = director ? director->currentTeacher.get() : nullptr;
    if (!teacher) engine::Log::Error("Student " + gameObject()->name + ": no current teacher");
    return teacher;
}

ThirdPersonCharacter* Student::Body() {
    if (!thirdperson) thirdperson = GetComponent<ThirdPersonCharacter>();
    return thirdperson.get();
}

void Student::SetSitting(bool sit) {
    if (ThirdPersonCharacter* body = Body()) body->UpdateCapsuleHeightForSitting(sit);
}

void Student::SetBool(const char* name, bool value) {
    if (anim) anim->SetBool(name, value);
}

void Student::SetInteger(const char* name, int value) {
    if (anim) anim->SetInteger(name, value);
}

void Student::changeState(STUDENTSTATE state) {
    // The loop lets one state redirect to another: a continue inside the switch starts over with
    // the new state, so its entry actions run in full.
    for (;;) {
        currentState = state;
        if (paper) paper->SetActive(false);
        if (pen) pen->SetActive(false);

        switch (state) {
            case STUDENTSTATE::IdleSitting: {
                SetInteger(TC::ANIM_SITVAL, 3);
                SetBool(TC::ANIM_SIT, true);
                SetBool(TC::ANIM_HANDRAISING, false);
                SetBool(TC::ANIM_CHEATING, false);
                SetSitting(true);
                // A seated student always writes during an exam.
                TeacherSimulationManager* director = Director();
                if (director && director->currentTask == TASKTYPE::EXAM) {
                    // A cheating attempt that runs out during an exam passes through here:
                    // CheatingTick asks for IdleSitting, the animator's cheating flag is cleared,
                    // and the student ends in Writing with pen and paper shown again.
                    state = STUDENTSTATE::Writing;
                    continue;
                }
                break;
            }
            case STUDENTSTATE::Writing:
                SetInteger(TC::ANIM_SITVAL, 3);
                SetBool(TC::ANIM_SIT, true);
                SetBool(TC::ANIM_HANDRAISING, false);
                SetBool(TC::ANIM_CHEATING, false);
                SetBool(TC::ANIM_Writing, true);
                SetSitting(true);
                if (pen) pen->SetActive(true);
                if (paper) paper->SetActive(true);
                break;
            case STUDENTSTATE::Talking:
                talkingTime = 0.0f;
                // One variation routine per chat: a chat entered again replaces the running one.
                if (talkVariation_.IsRunning()) StopCoroutine(talkVariation_);
                talkVariation_ = StartCoroutine(TalkVariation());
                SetBool(TC::ANIM_TALK, true);
                break;
            case STUDENTSTATE::AskingQuestion:
                SetBool(TC::ANIM_HANDRAISING, true);
                break;
            case STUDENTSTATE::Cheating:
                cheatTime = kCheatSeconds;
                SetBool(TC::ANIM_Writing, false);
                SetBool(TC::ANIM_CHEATING, true);
                isCheating = true;
                break;
            case STUDENTSTATE::GivingAnswer:
                talkingTime = 0.0f;
                SetBool(TC::ANIM_SIT, false);
                SetBool(TC::ANIM_HANDRAISING, false);
                SetInteger(TC::ANIM_TALKVAL, 1);
                SetBool(TC::ANIM_TALK, true);
                SetSitting(false);
                break;
            case STUDENTSTATE::GivingHomeWork:
                SetBool(TC::ANIM_SIT, false);
                SetSitting(false);
                // Trigger and animation event share one name: the trigger starts the hand-over,
                // and the event bound in BindGivePaper ends it by calling GivePaper.
                if (anim) anim->SetTrigger(kGivePaperEvent);
                break;
            case STUDENTSTATE::Jogging:
                SetBool(TC::ANIM_SIT, false);
                break;
            case STUDENTSTATE::Caught: {
                SetBool(TC::ANIM_Writing, false);
                SetBool(TC::ANIM_SIT, false);
                SetBool(TC::ANIM_CHEATING, false);
                SetSitting(false);
                if (Teacher* teacher = CurrentTeacher()) {
                    // False tells this ending apart from the true that CheatingTick passes when an
                    // attempt runs its full time.
                    teacher->NextCheat(false);
                    teacher->cheaterCaught += 1;
                }
                if (pen) pen->SetActive(false);
                if (paper) paper->SetActive(false);
                isCheating = false;
                break;
            }
            case STUDENTSTATE::IdleStanding:
            case STUDENTSTATE::Thinking:
            case STUDENTSTATE::Standing:
                break;
        }
        return;
    }
}

void Student::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    switch (currentState) {
        case STUDENTSTATE::Talking:
            TalkingTick(dt);
            break;
        case STUDENTSTATE::Cheating:
            CheatingTick(dt);
            break;
        case STUDENTSTATE::GivingAnswer:
            GivingAnswerTick(dt);
            break;
        case STUDENTSTATE::Jogging:
            JoggingTick(dt);
            break;
        default:
            break;
    }
}

void Student::TalkingTick(float dt) {
    talkingTime += dt;
    // An empty list means the partner has already left, so whichever student first passes its own
    // talkTime ends the chat for both.
    if (talkingTime > talkTime || engagedStudents.empty()) EndChat();
}

void Student::EndChat() {
    changeState(STUDENTSTATE::Jogging);
    // Partners see their emptied list on their next tick and leave the chat the same way.
    std::vector<engine::Ref<Student>> partners;
    // Swapping empties this student's list at once, while the local copy still names the partners
    // to tell. A partner left in the list would be carried into the next chat.
    partners.swap(engagedStudents);
    for (auto& partner : partners)
        if (partner) partner->RemoveEngadedStudent(this);
    SetBool(TC::ANIM_TALK, false);
    // Left alone, the routine would sleep out its wait of up to four seconds before noticing that
    // the chat is over.
    if (talkVariation_.IsRunning()) StopCoroutine(talkVariation_);
}

void Student::CheatingTick(float dt) {
    cheatTime -= dt;
    if (cheatTime < 0.0f && isCheating) {
        // Closed before the teacher is told, so the attempt no longer counts as running while
        // NextCheat does its work.
        isCheating = false;
        if (Teacher* teacher = CurrentTeacher()) teacher->NextCheat(true);
        changeState(STUDENTSTATE::IdleSitting);
    }
}

void Student::GivingAnswerTick(float dt) {
    talkingTime += dt;
    if (talkingTime > talkTime) {
        // Leaving GivingAnswer first means FixedUpdate stops calling this tick, so one answer
        // moves the teacher to GivingRemarks once.
        changeState(STUDENTSTATE::IdleStanding);
        if (Teacher* teacher = CurrentTeacher()) teacher->ChangeState(TEACHERSTATE::GivingRemarks);
        SetBool(TC::ANIM_TALK, false);
    }
}

namespace {
// Turns `who` about the vertical axis to face `where`.
void Face(engine::Transform* who, engine::Vector3 where) {
    where.y = who->position().y;
    // With the height levelled above, the body turns without tilting. A point within 0.0001 units
    // (1e-8 squared) is skipped because it gives no usable direction.
    if (engine::Vec::SqrMagnitude(where - who->position()) > 1e-8f) who->LookAt(where);
}
}  // namespace

void Student::JoggingTick(float dt) {
    joggingStartTime += dt;

    // A partner is looked for only once the jog has gone on long enough: a query changes nothing, so the sweep of
    // the first seconds is saved.
    engine::RaycastHit hit;
    const bool found = joggingStartTime > kJogSecondsBeforeChat &&
                       engine::Physics::SphereCast(transform()->position(), kPairingSphereRadius, engine::Vec::up, hit);
    if (found && hit.collider && hit.collider->CompareTag(kStudentTag)) {
        Student* other = hit.collider->GetComponent<Student>();
        if (!other) {
            engine::Log::Error("Student: \"" + hit.collider->gameObject()->name +
                               "\" is tagged Student but carries no Student component");
        } else if (other != this) {
            // A student busy with something else is left alone. The jog clock is not reset, so the
            // search is repeated on the next step.
            if (other->currentState != STUDENTSTATE::Jogging) return;
            changeState(STUDENTSTATE::Talking);
            Face(other->transform(), transform()->position());
            Face(transform(), other->transform()->position());
            other->changeState(STUDENTSTATE::Talking);
            // Both lists must be filled within this step: a Talking student whose list is empty
            // ends the chat on its next tick.
            AddEngadedSudent(other);
            other->AddEngadedSudent(this);
            // Only this side draws a new length; the partner keeps the talkTime it had. If 8 is
            // drawn here and the partner has 5, the chat ends for both soon after 5 seconds.
            talkTime = static_cast<float>(engine::Random::Range(5, 10));
            talkingTime = 0.0f;
            joggingStartTime = 0.0f;
        }
    }
    SetBool(TC::ANIM_TALK, false);
    SetBool(TC::ANIM_SIT, false);
    SetBool(TC::ANIM_CHEER, false);
}

engine::Routine Student::TalkVariation() {
    // changeState sets currentState before it starts this routine, so the first test holds. Later
    // tests come only after each wait.
    while (currentState == STUDENTSTATE::Talking) {
        SetInteger(TC::ANIM_TALKVAL, engine::Random::Range(0, 3));
        co_await engine::WaitForSeconds{kTalkVariationSeconds};
    }
}

void Student::AddEngadedSudent(Student* other) {
    if (!other) return;
    auto it = std::find_if(engagedStudents.begin(), engagedStudents.end(),
                           [other](const engine::Ref<Student>& s) { return s.get() == other; });
    // A student already listed changes nothing, not even the jog clock. A real addition restarts
    // that clock, so the next search again needs more than 10 seconds of jogging.
    if (it != engagedStudents.end()) return;
    engagedStudents.push_back(other);
    joggingStartTime = 0.0f;
}

// An unlisted student is ignored. Removing the last partner ends the chat, because TalkingTick
// then finds the list empty.
void Student::RemoveEngadedStudent(Student* other) {
    auto it = std::find_if(engagedStudents.begin(), engagedStudents.end(),
                           [other](const engine::Ref<Student>& s) { return s.get() == other; });
    if (it != engagedStudents.end()) engagedStudents.erase(it);
}

void Student::GivePaper() {
    if (Teacher* teacher = CurrentTeacher()) teacher->ChangeState(TEACHERSTATE::MarkingHomeWork);
    changeState(STUDENTSTATE::IdleStanding);
}

// Unlike changeState, which hides only pen and paper, this also hides papersheet.
void Student::HideObject() {
    if (papersheet) papersheet->SetActive(false);
    if (paper) paper->SetActive(false);
    if (pen) pen->SetActive(false);
}

void Student::OnAnimatorIK(int) {
    if (!anim) return;
    using engine::AvatarIKGoal;
    // Zero weights give arms and head back to the animation, so the writing pose does not show in
    // other states.
    if (currentState != STUDENTSTATE::Writing) {
        anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
        anim->SetIKRotationWeight(AvatarIKGoal::RightHand, 0.0f);
        anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.0f);
        anim->SetIKRotationWeight(AvatarIKGoal::LeftHand, 0.0f);
        anim->SetLookAtWeight(0.0f);
        return;
    }
    anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    anim->SetIKRotationWeight(AvatarIKGoal::RightHand, handRotWeight);
    anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    anim->SetIKRotationWeight(AvatarIKGoal::LeftHand, handRotWeight);
    if (headLook) {
        anim->SetLookAtWeight(headWeight);
        anim->SetLookAtPosition(headLook->transform()->position());
    }
    if (rightHand) {
        anim->SetIKPosition(AvatarIKGoal::RightHand, rightHand->transform()->position());
        anim->SetIKRotation(AvatarIKGoal::RightHand, rightHand->transform()->rotation());
    }
    if (leftHand) {
        anim->SetIKPosition(AvatarIKGoal::LeftHand, leftHand->transform()->position());
        anim->SetIKRotation(AvatarIKGoal::LeftHand, leftHand->transform()->rotation());
    }
}

// States not named here, such as Writing or GivingAnswer, give Held, and so would a newly added
// one; a state in which the student walks needs its own case.
AgentOwner::Gait Student::gait() const {
    switch (currentState) {
        case STUDENTSTATE::Jogging:
            return Gait::Walking;
        case STUDENTSTATE::Caught:
            return Gait::LedOff;
        case STUDENTSTATE::Talking:
            return Gait::Talking;
        default:
            return Gait::Held;
    }
}

}  // namespace teacherSimulation
