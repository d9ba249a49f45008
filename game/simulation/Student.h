#pragma once
// Student is the component on every student character, seated in a classroom or moving around the school.
// Its state machine sets the character's animator parameters and props on entering a state, ticks the timed
// behaviours each physics step (chatting, cheating, answering, jogging), pairs jogging students up for a
// chat and poses hands and head with inverse kinematics while the student writes.
//
// The teacher and the exam controller drive most changes, always through changeState; the walking agents
// move a student while it is Jogging or Caught.
//
// Every timed activity is measured from its own start: an answer lasts talkTime from the moment the student
// stands up to answer, a chat lasts talkTime from the moment it begins, and each cheating attempt gets the
// full kCheatSeconds. (Keeping the clocks running from earlier activities would cut a student's second answer
// or second attempt short to a single step, and count an attempt the player never had a chance to catch.)
#include <vector>

#include "game/simulation/SimulationTypes.h"
#include "game/world/AgentOwner.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class ThirdPersonCharacter;
class TeacherSimulationManager;
class Teacher;

namespace teacherSimulation {

class Student : public AgentOwner {
public:
    static constexpr float kCheatSeconds = 5.0f;  // length of one cheating attempt
    static constexpr float kTalkVariationSeconds = 4.0f;
    static constexpr float kPairingSphereRadius = 1.5f;
    static constexpr float kJogSecondsBeforeChat = 10.0f;
    static constexpr const char* kStudentTag = "Student";
    static constexpr const char* kGivePaperEvent = "GivePaper";

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> papersheet;  // visible: the student still has homework to hand in
    engine::Ref<engine::GameObject> paper;
    engine::Ref<engine::GameObject> pen;
    std::vector<engine::Ref<Student>> engagedStudents;
    STUDENTSTATE currentState = STUDENTSTATE::IdleSitting;  // the scene's value is entered on the first tick

    // How the walking agent on this object may move in the current state.
    Gait gait() const override;
    float talkTime = 5.0f;

    // Writing pose, set by the scene.
    float headWeight = 1.0f;
    float handRotWeight = 1.0f;
    engine::Ref<engine::GameObject> leftHand;
    engine::Ref<engine::GameObject> rightHand;
    engine::Ref<engine::GameObject> headLook;

    void changeState(STUDENTSTATE state);
    void AddEngadedSudent(Student* other);
    void RemoveEngadedStudent(Student* other);
    // End of the homework hand-over, raised by the hand-over animation's "GivePaper" event.
    void GivePaper();
    void HideObject();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnAnimatorIK(int layerIndex) override;

    // Read-only views of the timers, for diagnostics.
    float joggingSeconds() const { return joggingStartTime; }
    bool cheating() const { return isCheating; }

private:
    void TalkingTick(float dt);
    void CheatingTick(float dt);
    void GivingAnswerTick(float dt);
    void JoggingTick(float dt);
    void EndChat();
    engine::Routine TalkVariation();

    TeacherSimulationManager* Director();
    Teacher* CurrentTeacher();
    ThirdPersonCharacter* Body();
    void SetSitting(bool sit);
    void SetBool(const char* name, bool value);
    void SetInteger(const char* name, int value);
    void BindGivePaper();

    engine::Ref<ThirdPersonCharacter> thirdperson;
    engine::Ref<TeacherSimulationManager> tsm;
    float talkingTime = 0.0f;
    float joggingStartTime = 0.0f;
    float cheatTime = kCheatSeconds;
    bool isCheating = false;
    engine::RoutineHandle talkVariation_;
    bool givePaperBound_ = false;
};

}  // namespace teacherSimulation
