// The student state machine: the entry action of every state, the physics-step ticks (cheating, answering,
// chatting, jogging), the hand-over animation event and the writing pose.
#include <cmath>
#include <map>
#include <optional>

#include "platform/engine/Random.h"
#include "platform/physics/Physics.h"
#include "tests/game/simulation/SimulationFixture.h"

namespace simtest {
namespace {

using namespace engine;

// Tests built on this class start after one 0.02 s frame, so the students' first tick has already
// run and classA[0] sits with the seated capsule. A test that changes state therefore leaves a
// settled student, and no first-tick entry can overwrite what it sets up.
class StudentTest : public ClassroomScene {
protected:
    void SetUp() override {
        ClassroomScene::SetUp();
        h.Step();  // every student has entered its scene state
    }
    // Reads the body's own flag rather than the capsule's measurements; the numbers behind the
    // flag are checked in the test of the seated shape.
    bool Seated(const Parts& p) const { return p.body->m_Sitting; }
};

// One row of the state table. The maps name just the parameters the entry writes, and a parameter
// missing from them is a claim too: the entry must leave it as it was.
struct EntryCase {
    STUDENTSTATE state;
    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
    bool propsShown;             // pen and paper
    std::optional<bool> seated;  // the capsule's seated shape, when the entry sets it
};

class StudentEntryTest : public StudentTest, public ::testing::WithParamInterface<EntryCase> {};

// Each checked value first gets a setting the entry must change, or a marker it must leave alone.
// An entry that does nothing therefore fails, and so does one that writes a parameter its row does
// not list.
TEST_P(StudentEntryTest, EntryActionSetsItsParametersPropsAndShape) {
    const EntryCase& c = GetParam();
    Parts& p = classA[0];
    // Start from the opposite of everything the entry should leave behind.
    const char* allBools[] = {"Sit", "Cheer", "talk", "HandRaise", "Cheating", "Writing"};
    const char* allInts[] = {"SitValue", "CheerValue", "talkValue"};
    std::map<std::string, bool> boolsBefore;
    for (const char* b : allBools) {
        // A listed flag starts inverted and an unlisted one starts true. In the Writing row Sit is
        // expected true, so it starts false and must flip, while Cheer is not listed, starts true
        // and must still be true afterwards.
        bool v = c.bools.count(b) ? !c.bools.at(b) : true;
        p.anim->SetBool(b, v);
        boolsBefore[b] = v;
    }
    // No row expects -7, so it marks an untouched integer. For IdleSitting, SitValue must go from
    // -7 to 3 while CheerValue and talkValue stay at -7.
    for (const char* i : allInts) p.anim->SetInteger(i, -7);
    p.pen->SetActive(!c.propsShown);
    p.paper->SetActive(!c.propsShown);
    // A row that expects a seated body starts standing, and the reverse. Without an expectation
    // the body starts seated and must stay so, which is why the last check falls back to true.
    p.body->UpdateCapsuleHeightForSitting(c.seated ? !*c.seated : true);

    // No frame is stepped between this call and the checks, so they see the entry action alone. A
    // tick could already move on: a Talking student without partners leaves that state on its next
    // step.
    p.student->changeState(c.state);

    EXPECT_EQ(p.student->currentState, c.state);
    for (const char* b : allBools)
        EXPECT_EQ(p.anim->GetBool(b), c.bools.count(b) ? c.bools.at(b) : boolsBefore[b]) << b;
    for (const char* i : allInts) {
        if (c.ints.count(i)) {
            // Talking is excused from the marker check for talkValue because its entry writes a
            // variation from 0 to 2 that a row cannot fix in advance. The range is checked in the
            // test of a chat without partners.
            EXPECT_EQ(p.anim->GetInteger(i), c.ints.at(i)) << i;
        } else if (!(c.state == STUDENTSTATE::Talking && std::string(i) == "talkValue")) {
            EXPECT_EQ(p.anim->GetInteger(i), -7) << i;
        }
    }
    EXPECT_EQ(p.pen->activeSelf(), c.propsShown);
    EXPECT_EQ(p.paper->activeSelf(), c.propsShown);
    EXPECT_EQ(Seated(p), c.seated.value_or(true));
}

// The IdleSitting row holds only while the director's task is not EXAM, since an exam turns that
// request into Writing. The last argument names each case after its state, and the test framework
// needs those names to be unique.
INSTANTIATE_TEST_SUITE_P(
    States, StudentEntryTest,
    ::testing::Values(
        EntryCase{STUDENTSTATE::IdleSitting,
                  {{"Sit", true}, {"HandRaise", false}, {"Cheating", false}},
                  {{"SitValue", 3}},
                  false,
                  true},
        EntryCase{STUDENTSTATE::IdleStanding, {}, {}, false, std::nullopt},
        EntryCase{STUDENTSTATE::Writing,
                  {{"Sit", true}, {"HandRaise", false}, {"Cheating", false}, {"Writing", true}},
                  {{"SitValue", 3}},
                  true,
                  true},
        EntryCase{STUDENTSTATE::Thinking, {}, {}, false, std::nullopt},
        EntryCase{STUDENTSTATE::Talking, {{"talk", true}}, {}, false, std::nullopt},
        EntryCase{STUDENTSTATE::AskingQuestion, {{"HandRaise", true}}, {}, false, std::nullopt},
        EntryCase{STUDENTSTATE::Cheating, {{"Writing", false}, {"Cheating", true}}, {}, false, std::nullopt},
        EntryCase{STUDENTSTATE::Standing, {}, {}, false, std::nullopt},
        EntryCase{STUDENTSTATE::GivingAnswer,
                  {{"Sit", false}, {"HandRaise", false}, {"talk", true}},
                  {{"talkValue", 1}},
                  false,
                  false},
        EntryCase{STUDENTSTATE::GivingHomeWork, {{"Sit", false}}, {}, false, false},
        EntryCase{STUDENTSTATE::Jogging, {{"Sit", false}}, {}, false, std::nullopt},
        EntryCase{STUDENTSTATE::Caught, {{"Writing", false}, {"Sit", false}, {"Cheating", false}}, {}, false, false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(ToString(info.param.state)); });

// The redirection happens inside changeState and depends on the task at the moment of the call:
// the same request gives Writing under EXAM and IdleSitting under QUESTION. The second half also
// shows that sitting idle puts away the pen which writing brought out.
TEST_F(StudentTest, OnAnExamDayASeatedStudentWrites) {
    director->currentTask = TASKTYPE::EXAM;
    Parts& p = classA[0];
    p.student->changeState(STUDENTSTATE::IdleSitting);
    EXPECT_EQ(p.student->currentState, STUDENTSTATE::Writing);
    EXPECT_TRUE(p.pen->activeSelf());
    EXPECT_TRUE(p.paper->activeSelf());
    EXPECT_TRUE(p.anim->GetBool("Writing"));

    director->currentTask = TASKTYPE::QUESTION;
    p.student->changeState(STUDENTSTATE::IdleSitting);
    EXPECT_EQ(p.student->currentState, STUDENTSTATE::IdleSitting);
    EXPECT_FALSE(p.pen->activeSelf());
}

// Sitting divides the standing height of 2 by 1.01, giving about 1.98, and moves the centre from
// (0, 1, 0) down to y 0.5 and back to z -0.24. Entering a second seated state must not shrink the
// capsule again, which would give about 1.96. Standing up restores the exact original numbers.
TEST_F(StudentTest, SeatedShapeIsTheStandingCapsuleLoweredAndSetBack) {
    Parts& p = classA[0];  // seated by its first tick
    EXPECT_FLOAT_EQ(p.capsule->height, 2.0f / 1.01f);
    EXPECT_FLOAT_EQ(p.capsule->center->y, 0.5f);
    EXPECT_FLOAT_EQ(p.capsule->center->z, -0.24f);
    p.student->changeState(STUDENTSTATE::Writing);  // already seated: unchanged
    EXPECT_FLOAT_EQ(p.capsule->height, 2.0f / 1.01f);
    p.student->changeState(STUDENTSTATE::GivingAnswer);
    EXPECT_FLOAT_EQ(p.capsule->height, 2.0f);
    EXPECT_EQ(p.capsule->center, Vector3(0, 1, 0));
}

// The checks at 4.9 and 5.1 seconds bracket the five-second limit. The second round matters
// because a timer that kept its old value would end the attempt early, and the expected count of
// attempt - 1 just before the limit would expose that.
TEST_F(StudentTest, EveryCheatingAttemptLastsFiveSecondsThenCountsAsUncaught) {
    director->currentTask = TASKTYPE::EXAM;
    Parts& p = classA[0];
    for (int attempt = 1; attempt <= 2; ++attempt) {
        p.student->changeState(STUDENTSTATE::Cheating);
        EXPECT_TRUE(p.student->cheating());
        h.StepSeconds(4.9);
        EXPECT_EQ(p.student->currentState, STUDENTSTATE::Cheating) << "attempt " << attempt;
        EXPECT_EQ(teacher->cheaterCheated, attempt - 1);
        h.StepSeconds(0.2);
        EXPECT_EQ(p.student->currentState, STUDENTSTATE::Writing) << "back to writing in the exam";
        EXPECT_EQ(teacher->cheaterCheated, attempt);
        EXPECT_FALSE(p.student->cheating());
        EXPECT_FALSE(teacher->cheatingRunning());
        // When an attempt runs out, the teacher holds a new waiting time: a whole number of
        // seconds from 10 to 14, both ends included. Comparing it with its own floor rejects
        // fractions.
        const float next = teacher->nextCheatSeconds();
        EXPECT_TRUE(next >= 10 && next <= 14 && next == std::floor(next)) << next;
        h.StepSeconds(1.0);
    }
}

// One second of the attempt is used up before the catch and six more follow, so seven have passed
// in total. An attempt timer still running would have reached its five seconds by then, moved the
// student on and raised cheaterCheated.
TEST_F(StudentTest, ACaughtCheaterIsCountedOnceAndLeavesWithoutProps) {
    director->currentTask = TASKTYPE::EXAM;
    Parts& p = classA[1];
    p.student->changeState(STUDENTSTATE::Cheating);
    h.StepSeconds(1.0);
    p.student->changeState(STUDENTSTATE::Caught);
    EXPECT_EQ(teacher->cheaterCaught, 1);
    EXPECT_FALSE(p.student->cheating());
    EXPECT_FALSE(p.pen->activeSelf());
    EXPECT_FALSE(p.paper->activeSelf());
    h.StepSeconds(6.0);
    EXPECT_EQ(p.student->currentState, STUDENTSTATE::Caught);
    EXPECT_EQ(teacher->cheaterCheated, 0) << "a caught attempt never runs out";
}

// The end of an answer is driven by the student's tick, which moves the teacher to GivingRemarks
// and shows the dialog of the quiz assigned here. Each round first hides the dialog and puts the
// teacher back to listening, because the previous round left both in their final state and the
// checks would otherwise pass without a new answer.
TEST_F(StudentTest, EveryAnswerLastsTalkTimeThenTheTeacherGivesRemarks) {
    teacher->quizManager = quiz;
    Parts& p = classA[2];
    for (int answer = 1; answer <= 2; ++answer) {
        quiz->AnswerDialog->SetActive(false);
        teacher->ChangeState(TEACHERSTATE::ListeningAnswer);
        p.student->changeState(STUDENTSTATE::GivingAnswer);
        h.StepSeconds(4.9);
        EXPECT_EQ(p.student->currentState, STUDENTSTATE::GivingAnswer) << "answer " << answer;
        EXPECT_EQ(teacher->currentState, TEACHERSTATE::ListeningAnswer);
        h.StepSeconds(0.2);
        EXPECT_EQ(p.student->currentState, STUDENTSTATE::IdleStanding);
        EXPECT_EQ(teacher->currentState, TEACHERSTATE::GivingRemarks);
        EXPECT_TRUE(quiz->AnswerDialog->activeSelf());
        EXPECT_FALSE(p.anim->GetBool("talk"));
    }
}

// Control passes from the state entry to an animator trigger, then to the animation's end event,
// and from there to the teacher. Right after changeState the animator is still in Idle, because
// the trigger is taken up in the next frame.
TEST_F(StudentTest, HandOverAnimationEndPutsTheTeacherToMarking) {
    teacher->homeWorkManager = homework;
    Parts& p = classA[0];
    p.student->changeState(STUDENTSTATE::GivingHomeWork);
    EXPECT_EQ(p.anim->currentStateName(), "Idle");
    h.Step();
    EXPECT_EQ(p.anim->currentStateName(), "HandOver") << "the GivePaper trigger starts the hand-over";
    h.StepSeconds(kHandOverSeconds);
    EXPECT_EQ(teacher->currentState, TEACHERSTATE::MarkingHomeWork);
    EXPECT_TRUE(homework->HomeWorkDialog->activeSelf());
    EXPECT_EQ(p.student->currentState, STUDENTSTATE::IdleStanding);
}

class JoggingTest : public StudentTest {
protected:
    // b floats above a, clear of a's pairing sphere at its start but in the way of its upward sweep.
    void SetUp() override {
        StudentTest::SetUp();
        a = classA[0];
        b = classA[1];
        b.student->transform()->SetPosition(a.student->transform()->position() + Vector3(0.6f, 4.0f, 0));
        // Carries the moved transform into the physics world at once, so that a's sweep finds b at
        // its new place and not at its old seat.
        Physics::SyncTransforms();
    }
    Parts a, b;
};

// The pairing is done in a's tick but changes both students: each is put in the other's list and
// both go to Talking. Only a gets a newly drawn talk time, from 5 to 9 whole seconds, while b
// keeps its 5.
TEST_F(JoggingTest, JoggersPairUpAfterTenSecondsAndChatForTheDrawnTime) {
    a.student->changeState(STUDENTSTATE::Jogging);
    b.student->changeState(STUDENTSTATE::Jogging);
    h.StepSeconds(9.9);
    EXPECT_EQ(a.student->currentState, STUDENTSTATE::Jogging) << "not before ten seconds of jogging";

    ASSERT_TRUE(h.StepUntil([&] { return a.student->currentState == STUDENTSTATE::Talking; }, 0.5));
    EXPECT_EQ(b.student->currentState, STUDENTSTATE::Talking);
    ASSERT_EQ(a.student->engagedStudents.size(), 1u);
    EXPECT_EQ(a.student->engagedStudents[0].get(), b.student);
    ASSERT_EQ(b.student->engagedStudents.size(), 1u);
    EXPECT_EQ(b.student->engagedStudents[0].get(), a.student);
    const float chat = a.student->talkTime;
    EXPECT_TRUE(chat >= 5 && chat <= 9 && chat == std::floor(chat)) << chat;
    EXPECT_EQ(b.student->talkTime, 5.0f) << "the partner keeps its own talk time";
    EXPECT_FALSE(a.anim->GetBool("talk")) << "the jogging flags are cleared in the pairing tick as well";
    EXPECT_FALSE(a.anim->GetBool("Sit"));
    EXPECT_FALSE(a.anim->GetBool("Cheer"));
    EXPECT_TRUE(b.anim->GetBool("talk"));
    // The turn has to ignore height. b is 0.6 to the side and 4 above, so facing it directly would
    // give a dot product of about 0.15 with the x axis instead of nearly 1.
    EXPECT_GT(glm::dot(a.student->transform()->forward(), Vector3(1, 0, 0)), 0.99f) << "faces its partner";
    EXPECT_GT(glm::dot(b.student->transform()->forward(), Vector3(-1, 0, 0)), 0.99f);
    EXPECT_NEAR(a.student->transform()->forward().y, 0.0f, 1e-5f) << "turning keeps the student upright";

    // Whoever's time runs out first leaves; the other notices its emptied list. Both end up jogging alone.
    ASSERT_TRUE(h.StepUntil([&] { return b.student->currentState == STUDENTSTATE::Jogging; }, 10.0));
    // b's 5 seconds are never longer than a's drawn 5 to 9, so the ten-second limit above leaves
    // room for either end. These two frames give a time to see its emptied list and go back to
    // jogging.
    h.Step(2);
    EXPECT_EQ(a.student->currentState, STUDENTSTATE::Jogging);
    EXPECT_TRUE(a.student->engagedStudents.empty());
    EXPECT_TRUE(b.student->engagedStudents.empty());
    // No talk-variation routine is left to change the parameter.
    a.anim->SetInteger("talkValue", 99);
    // 99 lies outside the variations 0 to 2, so any later write would show. The five seconds that
    // follow are shorter than the ten a new pairing needs, so a fresh chat cannot disturb the
    // value either.
    b.anim->SetInteger("talkValue", 99);
    h.StepSeconds(5.0);
    EXPECT_EQ(a.anim->GetInteger("talkValue"), 99);
    EXPECT_EQ(b.anim->GetInteger("talkValue"), 99);
}

TEST_F(JoggingTest, AHitStudentThatIsNotJoggingStopsTheTick) {
    a.student->changeState(STUDENTSTATE::Jogging);  // b stays seated
    h.StepSeconds(10.1);
    // The raised flag is a probe for how far the jogging tick gets. With a seated b in the sweep
    // the tick returns early and the flag survives; once b is moved far away the next tick reaches
    // the clearing and the flag drops.
    a.anim->SetBool("talk", true);
    h.Step();
    EXPECT_EQ(a.student->currentState, STUDENTSTATE::Jogging);
    EXPECT_TRUE(a.anim->GetBool("talk")) << "the tick stopped before clearing the flags";

    b.student->transform()->SetPosition(Vector3(50, 0, 50));
    Physics::SyncTransforms();
    h.Step();
    EXPECT_FALSE(a.anim->GetBool("talk"));
}

// Entering Talking directly leaves engagedStudents empty, and the first tick takes that as the end
// of the chat, whatever talk time is left. This is also how a student whose partner has left gets
// back to jogging.
TEST_F(StudentTest, AChatWithoutPartnersEndsOnTheNextStep) {
    Parts& p = classA[0];
    p.student->changeState(STUDENTSTATE::Talking);
    const int variation = p.anim->GetInteger("talkValue");
    EXPECT_TRUE(variation >= 0 && variation <= 2) << variation;
    h.Step();
    EXPECT_EQ(p.student->currentState, STUDENTSTATE::Jogging);
    EXPECT_FALSE(p.anim->GetBool("talk"));
}

// The jogging clock shows whether a call changed anything. A new partner sets it to 0, while
// adding the same one after another second leaves it above 0.9 and the list at one entry. Removing
// a student who is not in the list does nothing.
TEST_F(StudentTest, PartnersAreAddedOnceAndRemoved) {
    Student* s = classA[0].student;
    s->changeState(STUDENTSTATE::Jogging);
    h.StepSeconds(1.0);
    EXPECT_GT(s->joggingSeconds(), 0.9f);
    s->AddEngadedSudent(classA[1].student);
    EXPECT_EQ(s->joggingSeconds(), 0.0f) << "a new partner restarts the jogging clock";
    h.StepSeconds(1.0);
    s->AddEngadedSudent(classA[1].student);
    EXPECT_EQ(s->engagedStudents.size(), 1u);
    EXPECT_GT(s->joggingSeconds(), 0.9f) << "a known partner changes nothing";
    s->RemoveEngadedStudent(classA[2].student);
    EXPECT_EQ(s->engagedStudents.size(), 1u);
    s->RemoveEngadedStudent(classA[1].student);
    EXPECT_TRUE(s->engagedStudents.empty());
}

TEST_F(StudentTest, WritingPosesHandsAndHeadOtherStatesReleaseThem) {
    Parts& p = classA[0];
    p.student->changeState(STUDENTSTATE::Writing);
    // The pose is applied while the animator updates and not by changeState, so a frame is needed
    // before the goals can be read. The same holds below, where the weights drop to 0 one frame
    // after the change.
    h.Step();
    const AnimatorIKGoals& ik = p.anim->ikGoals();
    EXPECT_EQ(ik[AvatarIKGoal::RightHand].positionWeight, 1.0f);
    EXPECT_EQ(ik[AvatarIKGoal::LeftHand].positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(ik[AvatarIKGoal::RightHand].rotationWeight, 0.4f);
    EXPECT_FLOAT_EQ(ik[AvatarIKGoal::LeftHand].rotationWeight, 0.4f);
    EXPECT_FLOAT_EQ(ik.lookAtWeight, 0.7f);
    EXPECT_EQ(ik.lookAtPosition, p.student->headLook->transform()->position());
    EXPECT_EQ(ik[AvatarIKGoal::RightHand].position, p.student->rightHand->transform()->position());
    EXPECT_EQ(ik[AvatarIKGoal::LeftHand].position, p.student->leftHand->transform()->position());

    p.student->changeState(STUDENTSTATE::AskingQuestion);
    h.Step();
    EXPECT_EQ(p.anim->ikGoals()[AvatarIKGoal::RightHand].positionWeight, 0.0f);
    EXPECT_EQ(p.anim->ikGoals()[AvatarIKGoal::LeftHand].rotationWeight, 0.0f);
    EXPECT_EQ(p.anim->ikGoals().lookAtWeight, 0.0f);
}

TEST_F(StudentTest, HideObjectHidesSheetAndProps) {
    Parts& p = classA[0];
    p.student->changeState(STUDENTSTATE::Writing);
    // The sheet is switched on by hand so that there is something to hide; pen and paper are
    // already showing because the student is writing.
    p.sheet->SetActive(true);
    p.student->HideObject();
    EXPECT_FALSE(p.sheet->activeSelf());
    EXPECT_FALSE(p.pen->activeSelf());
    EXPECT_FALSE(p.paper->activeSelf());
}

}  // namespace
}  // namespace simtest
