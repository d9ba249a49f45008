// The walking agents and their motor: the three ray sensors of the steering, arrival at the stopping
// distance, the rest turn, the freezing of student-owned agents, the navigation-mesh agent walking on the mesh
// without the motor moving the body a second time, and the motor's footsteps.
#include <cmath>
#include <set>

#include "game/simulation/Student.h"
#include "game/world/AIAgentControl.h"
#include "game/world/AICharacter.h"
#include "game/world/AICharacterControl.h"
#include "game/world/ThirdPersonCharacter.h"
#include "kit/gdk/SaveData.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using namespace engine;
using teacherSimulation::Student;

// ---- Steering sensors -----------------------------------------------------------------------------------

class SensorTest : public WorldFixture {
protected:
    // Not 1, so a push that is not multiplied by the maximum angle fails the comparison.
    static constexpr float kMaxSteer = 2.0f;

    // The goal lies straight ahead at 10 m, so the undisturbed velocity is (0, 0, 1.5) and a
    // sideways part can come only from the sensors' push. An x of 7 in the sensor position would
    // carry the rays well past the obstacles if it were used.
    void SetUp() override {
        BuildFloor();
        GameObject* go = Character("Walker", Vector3(0));
        h.Build([&] {
            steering = go->AddComponent<AICharacter>();
            steering->targetPosition = Vector3(0, 0, 10);
            steering->speed = 1.5f;
            steering->stoppingDistance = 0.5f;
            steering->frontSensorPosition = Vector3(7.0f, 0.5f, 0.5f);  // x is not used
            steering->frontSensorAngle = 30.0f;
            steering->sensorLength = 3.0f;
            steering->maxSteerAngle = kMaxSteer;
        });
    }

    AICharacter* steering = nullptr;
};

// One obstacle and the reaction expected to it. A null `tag` means that no obstacle is built, so
// the centre and size are ignored. `push` is negative for steering to the left and positive for
// steering to the right.
struct SensorCase {
    const char* name;
    Vector3 center;
    Vector3 size;
    float yaw;
    const char* tag;
    bool avoiding;
    float push;  // targetSteerAngle in units of maxSteerAngle
};

class SensorCases : public SensorTest, public ::testing::WithParamInterface<SensorCase> {};

// One step is enough for the steering to cast its rays and write its outputs. The distance and
// direction to the goal are checked in every case because avoiding must change neither; the push
// shows up in `desiredVelocity.x` while the forward part keeps the full speed of 1.5.
TEST_P(SensorCases, PushFollowsWhichSensorsSeeSomething) {
    const SensorCase& c = GetParam();
    if (c.tag) Obstacle(c.center, c.size, c.yaw, c.tag);
    h.Step();
    EXPECT_EQ(steering->avoiding, c.avoiding);
    EXPECT_FLOAT_EQ(steering->targetSteerAngle, c.push * kMaxSteer);
    EXPECT_NEAR(steering->remainingDistance, 10.0f, 1e-4f);
    EXPECT_NEAR(steering->dir.z, 1.0f, 1e-5f);
    if (c.avoiding) {
        EXPECT_GT(steering->hitDistance, 0.0f);
        EXPECT_FLOAT_EQ(steering->desiredVelocity.x, c.push * kMaxSteer) << "the push replaces the sideways part";
        EXPECT_NEAR(steering->desiredVelocity.z, 1.5f, 1e-4f);
    } else {
        EXPECT_EQ(steering->hitDistance, 0.0f);
        EXPECT_NEAR(Vec::Distance(steering->desiredVelocity, Vector3(0, 0, 1.5f)), 0.0f, 1e-4f);
    }
}

// A side ray leaving (0, 0.5, 0.5) at 30° is about 1.04 m off centre at z 2.3, inside the small
// boxes that span 0.95 to 1.45, while the centre ray passes them. At z 2 the side rays are about
// 0.87 m out and miss the 0.4 m wide box. With a yaw of 20° the wall face towards the walker has a
// normal x of -sin 20°, about -0.34, hence a push of -1; a yaw of -20° flips the sign.
INSTANTIATE_TEST_SUITE_P(
    Steering, SensorCases,
    ::testing::Values(
        SensorCase{"Open", {}, {}, 0, nullptr, false, 0.0f},
        SensorCase{"RightOnly", {1.2f, 0.5f, 2.3f}, {0.5f, 1, 0.5f}, 0, "Untagged", true, -0.5f},
        SensorCase{"LeftOnly", {-1.2f, 0.5f, 2.3f}, {0.5f, 1, 0.5f}, 0, "Untagged", true, 0.5f},
        // A wide wall meets both side sensors: they cancel and the centre sensor decides by the normal's x.
        SensorCase{"BothSidesNormalLeft", {0, 0.5f, 2.2f}, {6, 1, 0.2f}, 20.0f, "Untagged", true, -1.0f},
        SensorCase{"BothSidesNormalRight", {0, 0.5f, 2.2f}, {6, 1, 0.2f}, -20.0f, "Untagged", true, 1.0f},
        SensorCase{"CentreOnly", {0, 0.5f, 2.0f}, {0.4f, 1, 0.2f}, -20.0f, "Untagged", true, 1.0f},
        SensorCase{"StreetIgnored", {0, 0.5f, 2.2f}, {6, 1, 0.2f}, 0, "Street", false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The untagged wall at z 2.5 is within the 3 m sensor range and would cause a push by itself. The
// street box at z 1.5 is met first, and being ignored it does not let the ray look further.
TEST_F(SensorTest, StreetInFrontHidesTheObstacleBehindIt) {
    Obstacle(Vector3(0, 0.5f, 1.5f), Vector3(6, 1, 0.1f), 0.0f, "Street");
    Obstacle(Vector3(0, 0.5f, 2.5f), Vector3(6, 1, 0.2f));
    h.Step();
    EXPECT_FALSE(steering->avoiding) << "only the nearest hit of a ray counts";
}

// The goal moves to 5 m away while the steering is stopped. A remaining distance that still reads
// 10 shows that the outputs were not worked out again, which other tests rely on when they set
// that value by hand.
TEST_F(SensorTest, StoppedSteeringKeepsItsLastOutputs) {
    Obstacle(Vector3(1.2f, 0.5f, 2.3f), Vector3(0.5f, 1, 0.5f));
    h.Step();
    ASSERT_TRUE(steering->avoiding);
    steering->isStopped = true;
    steering->targetPosition = Vector3(5, 0, 0);
    h.Step();
    EXPECT_TRUE(steering->avoiding);
    EXPECT_NEAR(steering->remainingDistance, 10.0f, 1e-4f);
}

// ---- Sensor-steered agent ------------------------------------------------------------------------------

class AgentControlTest : public WorldFixture {
protected:
    // The steering is added before the control that reads it, and the motor already came with
    // `Character`. The short 1 m sensors have nothing to hit here, so the walks in these tests are
    // straight.
    void SetUp() override {
        BuildFloor();
        go = Character("Walker", Vector3(0));
        h.Build([&] {
            steering = go->AddComponent<AICharacter>();
            steering->speed = 1.0f;
            steering->stoppingDistance = 0.5f;
            steering->frontSensorPosition = Vector3(0, 0.5f, 0.5f);
            steering->frontSensorAngle = 30.0f;
            steering->sensorLength = 1.0f;
            steering->maxSteerAngle = 1.0f;
            control = go->AddComponent<AIAgentControl>();
            control->target = go->transform();  // the switch that hands the goal to the steering
        });
        motor = go->GetComponent<ThirdPersonCharacter>();
    }

    GameObject* go = nullptr;
    AICharacter* steering = nullptr;
    AIAgentControl* control = nullptr;
    ThirdPersonCharacter* motor = nullptr;
};

// The goal is the spawn point until `SetTarget` is called, so the distance is 0 and the agent
// counts as arrived. `SetTarget` has to clear the flag itself; otherwise `StepUntil` would return
// at once on the old arrival. The bound of 0.5 is the stopping distance and 0.1 is slack for the
// last step.
TEST_F(AgentControlTest, StartsArrivedAtItsSpawnPointThenWalksToATarget) {
    h.Step(2);
    EXPECT_TRUE(control->hasreached);
    EXPECT_FALSE(control->Moving);
    control->SetTarget(Vector3(0, 0, 4));
    EXPECT_FALSE(control->HasReachedAtDistination()) << "cleared at once";
    EXPECT_TRUE(h.StepUntil([&] { return control->hasreached; }, 10.0));
    EXPECT_LE(Vec::Distance(go->transform()->position(), Vector3(0, 0, 4)), 0.5f + 0.1f);
    EXPECT_GT(go->transform()->position().z, 3.0f);
}

// Stopping the steering freezes `remainingDistance` at the 2.0 written here, so the comparison can
// be tested at its edge: a stopping distance of 2.0 arrives, 1.999 does not. `SetTarget` clears
// the arrival flag at the start of each case, so a true result is a fresh decision.
TEST_F(AgentControlTest, ArrivalIsAtOrInsideTheStoppingDistance) {
    struct Case {
        float stopping;
        bool arrived;
    };
    for (const Case c : {Case{2.0f, true}, Case{1.999f, false}, Case{2.5f, true}}) {
        SCOPED_TRACE(c.stopping);
        steering->stoppingDistance = c.stopping;
        steering->isStopped = true;  // the steering keeps the distance it reports
        steering->remainingDistance = 2.0f;
        control->SetTarget(Vector3(0, 0, 2));
        h.Step();
        EXPECT_EQ(control->hasreached, c.arrived);
        EXPECT_EQ(control->Moving, !c.arrived);
        steering->isStopped = false;
    }
}

// `SetTarget` has just cleared the flag, so false is the value to be kept. The way back takes its
// goal from `initialPosition` and stores the second argument in `backToOriginalRotation`.
TEST_F(AgentControlTest, GoingBackToTheSpawnPointLeavesTheArrivalFlag) {
    h.Step();
    control->SetTarget(Vector3(3, 0, 0));
    control->SetTargetFromInitialPosition(Vector3(0), true);
    EXPECT_FALSE(control->hasreached) << "left as it was";
    EXPECT_EQ(control->targetPosition, control->initialPosition);
    EXPECT_TRUE(control->backToOriginalRotation);
}

// The walker has no other goal and so is already arrived, which is when the rest turn happens. It
// starts facing +z and has 3 s to turn a quarter circle; a dot product above 0.99 means within
// about 8° of -x.
TEST_F(AgentControlTest, OnArrivalTurnsToFaceAwayFromLookAt) {
    GameObject* spot = nullptr;
    h.Build([&] {
        spot = GameObject::Create("Look");
        spot->transform()->SetRotation(Quat::Euler(0, 90, 0));  // forward +x: the character turns to -x
    });
    control->lookAt = spot->transform();
    control->backToOriginalRotation = true;
    h.StepSeconds(3.0);
    EXPECT_GT(glm::dot(go->transform()->forward(), Vector3(-1, 0, 0)), 0.99f);
}

// Without a student the agent walks freely, as the tests above show; once `student` is set, its
// state decides. The states that freeze it are written straight into `currentState`, and the last
// one goes through `changeState`.
TEST_F(AgentControlTest, StudentOwnedAgentWalksOnlyWhileJogging) {
    Student* student = nullptr;
    h.Build([&] {
        auto* anim = go->AddComponent<Animator>();
        anim->SetRuntimeAnimatorController(AnimatorController::Load("Classday/Animators/Student"));
        student = go->AddComponent<Student>();
        student->anim = anim;
    });
    h.Step();
    control->student = student;
    for (STUDENTSTATE state : {STUDENTSTATE::IdleSitting, STUDENTSTATE::Writing, STUDENTSTATE::Caught}) {
        SCOPED_TRACE(static_cast<int>(state));
        student->currentState = state;
        // Clears the arrival flag and gives the agent somewhere to go. If the freeze failed, a
        // second of walking would show in `Moving`, in the forward amount or in the position.
        control->SetTarget(Vector3(0, 0, 5));
        h.StepSeconds(1.0);
        EXPECT_FALSE(control->hasreached) << "frozen: nothing decides";
        EXPECT_FALSE(control->Moving);
        EXPECT_EQ(motor->forwardAmount(), 0.0f) << "the motor is left untouched";
        const Vector3 p = go->transform()->position();
        EXPECT_LT(std::hypot(p.x, p.z), 0.05f);
    }
    // A motor set to sitting does not walk on, as the motor tests show, so that setting is undone
    // before the jogging student is expected to cover ground.
    motor->UpdateCapsuleHeightForSitting(false);  // stood up from the seat
    student->changeState(STUDENTSTATE::Jogging);
    h.StepSeconds(1.0);
    EXPECT_TRUE(control->Moving);
    EXPECT_GT(go->transform()->position().z, 0.3f);
}

// ---- Navigation-mesh agent -----------------------------------------------------------------------------

class CharacterControlTest : public WorldFixture {
protected:
    // The navigation mesh is built with the floor, before the agent is created, so there is a mesh
    // to stand on from its first step. The first goal is the spot 6 m ahead; the tests replace it
    // through `SetTarget`.
    void SetUp() override {
        BuildFloor(true);
        go = Character("Walker", Vector3(0));
        h.Build([&] {
            nav = go->AddComponent<NavMeshAgent>();
            nav->speed = 1.0f;
            nav->stoppingDistance = 0.3f;
            GameObject* spot = GameObject::Create("Spot");
            spot->transform()->SetPosition(Vector3(0, 0, 6));
            control = go->AddComponent<AICharacterControl>();
            control->target = spot->transform();
        });
        motor = go->GetComponent<ThirdPersonCharacter>();
    }

    GameObject* go = nullptr;
    NavMeshAgent* nav = nullptr;
    AICharacterControl* control = nullptr;
    ThirdPersonCharacter* motor = nullptr;
};

// Two systems could move this body, the agent and the motor. Two seconds at speed 1 allow 2.0 m,
// and 2.05 leaves little slack, so a motor that added its own movement would break the upper
// bound. The lower bound of 1.2 leaves room for the agent to get up to speed.
TEST_F(CharacterControlTest, AgentPlacesTheCharacterAndTheMotorOnlyAnimates) {
    h.Step();
    EXPECT_TRUE(nav->updatePosition);
    EXPECT_FALSE(nav->updateRotation);
    EXPECT_TRUE(go->GetComponent<Rigidbody>()->isKinematic) << "physics must not fight the agent";
    control->SetTarget(Vector3(4, 0, 0));
    h.StepSeconds(2.0);
    const float travelled = Vec::Distance(go->transform()->position(), Vector3(0));
    EXPECT_GT(travelled, 1.2f);
    EXPECT_LE(travelled, 2.05f) << "moved once, at the agent's speed";
    EXPECT_GT(motor->forwardAmount(), 0.3f) << "the walk is animated";
    EXPECT_TRUE(h.StepUntil([&] { return control->hasreached; }, 10.0));
    EXPECT_TRUE(nav->isOnNavMesh());
    EXPECT_LE(nav->remainingDistance(), nav->stoppingDistance);
}

TEST_F(CharacterControlTest, ArrivalIsAtOrInsideTheStoppingDistance) {
    h.Step();
    control->StopAgent();  // plan without walking
    control->SetTarget(Vector3(0, 0, 3));
    h.Step();
    ASSERT_FALSE(control->hasreached);
    const float remaining = nav->remainingDistance();
    ASSERT_GT(remaining, 2.5f);
    // The largest float below the remaining distance: the agent is then outside by the smallest
    // possible amount and must not arrive. With the two values equal it must. This works only
    // because the stopped agent's distance does not change between the steps.
    nav->stoppingDistance = std::nextafter(remaining, 0.0f);
    h.Step();
    EXPECT_FALSE(control->hasreached);
    nav->stoppingDistance = remaining;
    h.Step();
    EXPECT_TRUE(control->hasreached);
    EXPECT_FALSE(control->Moving);
}

// The goal is set once, about 7 m away across the floor, and stays the same through the seated
// states. At speed 1 the caught student needs a little over 7 s, well within the 15 s limit.
TEST_F(CharacterControlTest, SeatedStudentsAreStoppedAndCaughtOnesWalkOnTheMesh) {
    Student* student = nullptr;
    h.Build([&] { student = go->AddComponent<Student>(); });
    h.Step();
    control->student = student;
    control->SetTarget(Vector3(5, 0, 5));
    for (STUDENTSTATE state : {STUDENTSTATE::IdleSitting, STUDENTSTATE::Writing, STUDENTSTATE::AskingQuestion}) {
        SCOPED_TRACE(static_cast<int>(state));
        student->currentState = state;
        // Sets the agent going again before each state, so a stop found afterwards was made by the
        // control in this round and is not left over from the last one.
        nav->Resume();
        h.StepSeconds(0.5);
        EXPECT_TRUE(nav->isStopped());
        EXPECT_EQ(motor->forwardAmount(), 0.0f);
        EXPECT_LT(Vec::Distance(go->transform()->position(), Vector3(0)), 0.05f);
    }
    student->currentState = STUDENTSTATE::Caught;
    // Undoes the stop left by the seated states; changing the student's state alone is not relied
    // on to start the agent again.
    control->StartMove();
    EXPECT_TRUE(h.StepUntil([&] { return control->hasreached; }, 15.0)) << "a caught student is led off";
    EXPECT_LT(Vec::Distance(go->transform()->position(), Vector3(5, 0, 5)), 0.5f);
    EXPECT_TRUE(nav->isOnNavMesh());
}

// ---- The motor -----------------------------------------------------------------------------------------

class MotorTest : public WorldFixture {
protected:
    // The source is handed to the motor directly and does not play on awake, so the sound checks
    // see only what the footstep call starts.
    void SetUp() override {
        BuildFloor();
        go = Character("Walker", Vector3(0));
        motor = go->GetComponent<ThirdPersonCharacter>();
        h.Build([&] {
            source = go->AddComponent<AudioSource>();
            source->playOnAwake = false;
        });
        motor->m_AudioSource = source;
        h.StepSeconds(0.5);  // settle on the floor
    }

    // 80 silent samples at 8000 Hz, a hundredth of a second. The tests tell clips apart by
    // pointer, so the content does not matter, but two calls give two different clips.
    static AudioClipPtr Clip(const char* name) {
        return AudioClip::Create(name, std::vector<float>(80, 0.0f), 1, 8000);
    }

    GameObject* go = nullptr;
    ThirdPersonCharacter* motor = nullptr;
    AudioSource* source = nullptr;
};

// `Move` is called before every step, 50 times 0.02 s, so the distance should be about one second
// of walking speed; 0.4 covers the start. Sitting is then switched on with that walk still under
// way, and the position may drift by no more than 0.1.
TEST_F(MotorTest, WalksForwardOnTheGroundAndStandsStillWhileSitting) {
    for (int i = 0; i < 50; ++i) {
        motor->Move(Vector3(0, 0, 1), false, false);
        h.Step();
    }
    EXPECT_TRUE(motor->isGrounded());
    const float z = go->transform()->position().z;
    EXPECT_NEAR(z, motor->m_WalkSpeed * 1.0f, 0.4f);
    EXPECT_TRUE(go->GetComponent<Rigidbody>()->freezeRotation());
    motor->UpdateCapsuleHeightForSitting(true);
    h.StepSeconds(0.5);
    EXPECT_NEAR(go->transform()->position().z, z, 0.1f) << "a seated character does not walk on";
}

// The walker starts facing +z, where the dot product with +x is 0. After 60 steps, or 1.2 s, it
// must be within about 18° of the direction it moves in.
TEST_F(MotorTest, TurnsTowardsTheVelocity) {
    for (int i = 0; i < 60; ++i) {
        motor->Move(Vector3(1, 0, 0), false, false);
        h.Step();
    }
    EXPECT_GT(glm::dot(go->transform()->forward(), Vector3(1, 0, 0)), 0.95f);
}

// With an empty list the call must return without picking a clip. With a single clip the rule
// against repeats cannot hold, so the same clip is accepted twice in a row.
TEST_F(MotorTest, FootstepsWithFewerThanTwoClipsPlayWhatThereIs) {
    motor->PlayFootStepAudio();
    EXPECT_FALSE(source->isPlaying()) << "no clips: nothing";
    AudioClipPtr only = Clip("only");
    motor->m_FootstepSounds = {only};
    motor->PlayFootStepAudio();
    EXPECT_EQ(source->clip, only);
    motor->PlayFootStepAudio();
    EXPECT_EQ(source->clip, only);
}

TEST_F(MotorTest, FootstepsNeverRepeatTheLastClipAndTakeTheSavedVolume) {
    auto record = std::make_shared<OrvikInteractive::RozoVuvOze::SaveData>();
    record->SFXVolume = 0.4f;
    OrvikInteractive::RozoVuvOze::SaveData::SetInstance(record);
    motor->m_FootstepSounds = {Clip("a"), Clip("b"), Clip("c")};
    AudioClipPtr last;
    std::set<const AudioClip*> heard;
    // `last` is null on the first pass, so the first clip is accepted whichever it is. Keeping the
    // clip just played at index 0 lets the next pick leave that index out. If picks are even, 20
    // plays miss one of the three clips about once in 260,000 runs.
    for (int i = 0; i < 20; ++i) {
        motor->PlayFootStepAudio();
        EXPECT_NE(source->clip, last);
        EXPECT_EQ(motor->m_FootstepSounds[0], source->clip) << "the clip just played waits at index 0";
        last = source->clip;
        heard.insert(last.get());
    }
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    // The saved record is shared by the whole process, so it is taken out again before other tests
    // run. The checks above do not end the test when they fail, so this line is still reached.
    OrvikInteractive::RozoVuvOze::SaveData::SetInstance(nullptr);
}

}  // namespace
}  // namespace worldtest
