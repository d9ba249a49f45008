// The world triggers and props around the director: the classroom door, the school-entrance volume and its
// fade timing, the door-side volumes, the travel trigger and the sounding prop.
#include "game/simulation/ClassRoom.h"
#include "game/simulation/Door.h"
#include "game/simulation/Student.h"
#include "game/simulation/TargetActivator.h"
#include "game/simulation/TaskTrigger.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/simulation/TriggerDetection.h"
#include "game/world/AudioOnCollision.h"
#include "game/world/FpCharacterController.h"
#include "game/world/NavArrow.h"
#include "kit/gdk/FadeSystem.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/SaveData.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using namespace engine;
using OrvikInteractive::RozoVuvOze::FadeSystem;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;

// A director with the few objects the triggers touch, a teacher with its arrow, and a moving collider.
class TriggerTest : public WorldFixture {
protected:
    // The save data instance is cleared before the scene is built and again in TearDown, so these
    // tests run without saved progress and leave none to the next test. The start prompt begins
    // hidden, so seeing it later proves that a trigger showed it.
    void SetUp() override {
        OrvikInteractive::RozoVuvOze::SaveData::SetInstance(nullptr);
        h.Build([&] {
            GameObject* d = GameObject::Create("Director");
            director = d->AddComponent<TeacherSimulationManager>();
            director->Strangers = GameObject::Create("Strangers");
            director->StartTaskButton = GameObject::Create("Start task prompt");
            director->StartTaskButton->SetActive(false);
            GameObject* t = GameObject::Create("Teacher");
            teacher = t->AddComponent<Teacher>();
            director->currentTeacher = teacher;
            teacher->navArrow = GameObject::Create("Arrow")->AddComponent<NavArrow>();
        });
    }
    void TearDown() override { OrvikInteractive::RozoVuvOze::SaveData::SetInstance(nullptr); }

    // A kinematic capsule (trigger events need a body on one side), moved by its transform.
    GameObject* Mover(const std::string& tag, bool withController, const Vector3& at = Vector3(0, 0, -10)) {
        // The default start at z -10 lies well outside a trigger box at the origin. The controller
        // member is set only when one is asked for, and a later call that asks for one replaces
        // it.
        GameObject* go = nullptr;
        h.Build([&] {
            go = GameObject::Create("Mover");
            go->tag = tag;
            go->transform()->SetPosition(at);
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->center = Vector3(0, 1, 0);
            capsule->radius = 0.3f;
            // Being kinematic, the body does not fall or get pushed, so it stays exactly where the
            // test puts it.
            go->AddComponent<Rigidbody>()->isKinematic = true;
            if (withController) controller = go->AddComponent<FpCharacterController>();
        });
        return go;
    }
    // The box is 2 units wide in each direction and centred on the given point. Placed at (0, 1,
    // 0) it covers x and z from -1 to 1 and y from 0 to 2, so a mover at the origin is inside and
    // one at z 6 is outside.
    GameObject* TriggerBox(const std::string& name, const Vector3& at) {
        GameObject* go = nullptr;
        h.Build([&] {
            go = GameObject::Create(name);
            go->transform()->SetPosition(at);
            auto* box = go->AddComponent<BoxCollider>();
            box->size = Vector3(2, 2, 2);
            box->isTrigger = true;
        });
        return go;
    }
    // The object jumps to the point without passing through the space between. The two frames let
    // physics register the new position and deliver the enter or exit event before the test looks.
    void MoveTo(GameObject* go, const Vector3& p) {
        go->transform()->SetPosition(p);
        h.Step(2);
    }
    // A door with a collider and an animator that knows its two states, and its two volumes.
    Door* MakeDoor(ClassRoom* room) {
        Door* door = nullptr;
        h.Build([&] {
            GameObject* go = GameObject::Create("Door");
            // The door stands 20 units to the side, away from the volumes at the origin. Movers
            // never touch it, so changes to it come from calls made by the test or by a trigger.
            go->transform()->SetPosition(Vector3(20, 0, 0));
            go->AddComponent<BoxCollider>()->size = Vector3(0.1f, 2, 1.2f);
            auto* anim = go->AddComponent<Animator>();
            anim->SetRuntimeAnimatorController(AnimatorController::Load("Classday/Animators/Door"));
            door = go->AddComponent<Door>();
            door->anim = anim;
            door->classRoom = room;
            // The two volumes are created active. The door hides them itself when it starts, which
            // is why tests step a frame before opening it.
            door->entrance = GameObject::Create("Entrance volume");
            door->exit = GameObject::Create("Exit volume");
        });
        return door;
    }

    TeacherSimulationManager* director = nullptr;
    Teacher* teacher = nullptr;
    FpCharacterController* controller = nullptr;
};

// ---- Door ----------------------------------------------------------------------------------------------

TEST_F(TriggerTest, DoorOpensItsClassAndStepsAsideThenClosesBehindTheTeacher) {
    ClassRoom* room = nullptr;
    std::vector<GameObject*> students;
    h.Build([&] {
        room = GameObject::Create("Class")->AddComponent<ClassRoom>();
        for (int i = 0; i < 3; ++i) {
            GameObject* s = GameObject::Create("Student " + std::to_string(i), room->transform());
            s->AddComponent<teacherSimulation::Student>();
            // The students start hidden, so finding all three active after CloseDoor shows that
            // the class was brought in. No frame is stepped between opening and closing, so this
            // does not depend on any time passing.
            s->SetActive(false);
            students.push_back(s);
        }
    });
    Door* door = MakeDoor(room);
    h.Step();
    EXPECT_FALSE(door->entrance->activeSelf());
    EXPECT_FALSE(door->exit->activeSelf());

    // Opening does its work at once, with no frame in between: it turns off the collider so the
    // teacher can pass, shows the entrance volume, hides the arrow and the strangers, and makes
    // this room the teacher's current class.
    door->OpenDoor();
    EXPECT_FALSE(door->col->enabled());
    EXPECT_TRUE(door->entrance->activeSelf());
    EXPECT_EQ(door->anim->currentStateName(), "DoorOpen");
    EXPECT_FALSE(teacher->navArrow->gameObject()->activeSelf());
    EXPECT_FALSE(director->Strangers->activeSelf());
    EXPECT_EQ(teacher->currentClass.get(), room);

    // Switched on by hand so that the check below can see CloseDoor hide it.
    door->exit->SetActive(true);
    door->CloseDoor();
    EXPECT_TRUE(door->col->enabled());
    EXPECT_FALSE(door->exit->activeSelf());
    EXPECT_EQ(door->anim->currentStateName(), "DoorClose");
    for (GameObject* s : students) EXPECT_TRUE(s->activeSelf()) << "closing completes the class";
}

// The classroom is optional. With a null room the collider, the entrance volume, the strangers and
// the sound must still behave as usual, so the door may not give up early when it finds none.
TEST_F(TriggerTest, DoorWithoutClassroomStillOpensPlaysAndHidesTheStrangers) {
    h.Build([&] { GDK_SFXController::Create(); });
    Door* door = MakeDoor(nullptr);
    h.Step();
    GDK_SFXController* audio = GDK_SFXController::Instance();
    // An assertion and not an expectation, because the checks below read through this pointer and
    // a null one would crash the run instead of failing this test.
    ASSERT_NE(audio, nullptr);
    door->OpenDoor();
    EXPECT_FALSE(door->col->enabled());
    EXPECT_TRUE(door->entrance->activeSelf());
    EXPECT_FALSE(director->Strangers->activeSelf());
    EXPECT_EQ(audio->SFXAudioSource->clip, audio->Door) << "the door sound";
    door->CloseDoor();
    EXPECT_TRUE(door->col->enabled());
}

// ---- School entrance -----------------------------------------------------------------------------------

class EntranceTest : public TriggerTest {
protected:
    // The trigger component goes onto an object that already has its box. The director starts in
    // GOTOOFFICE, so a change to GOTOCLASS can be put down to the entrance.
    void SetUp() override {
        TriggerTest::SetUp();
        GameObject* volume = TriggerBox("Entrance", Vector3(0, 1, 0));
        h.Build([&] { entrance = volume->AddComponent<TriggerDetection>(); });
        director->currentState = SIMULATIONSTATE::GOTOOFFICE;
    }
    // The fade system with a fader whose triggers stay set, so the test can see them.
    Animator* Fader() {
        h.Build([&] { GameObject::Create("FadeSystem")->AddComponent<FadeSystem>(); });
        // This controller has both fade triggers but a single state and no transitions. Nothing
        // uses up a trigger once it is set, so GetBool can still read it many frames later.
        auto controller = std::make_shared<AnimatorController>();
        controller->AddTrigger(FadeSystem::kFadeOutTrigger).AddTrigger(FadeSystem::kFadeInTrigger);
        controller->AddLayer("Base Layer").AddState("Idle", 1.0f, true);
        Animator* anim = nullptr;
        h.Build([&] {
            anim = GameObject::Create("Test fader")->AddComponent<Animator>();
            anim->SetRuntimeAnimatorController(controller);
        });
        // Replaces the fade system's animator after it has been created, so the fades it starts
        // land on the test's own controller.
        FadeSystem::Instance()->fadeAnim = anim;
        return anim;
    }

    TriggerDetection* entrance = nullptr;
};

// Entering advances the director and starts the fade-out at once; the fade-in follows from a timer
// in the trigger itself. The two frames inside MoveTo may already count, so the checks fall at no
// more than 1.94 and at least 2.1 seconds, on either side of the two-second mark. Afterwards the
// timer is back at 0.
TEST_F(EntranceTest, TravellingPlayerStartsTheWalkAndTheScreenLightsAgainTwoSecondsLater) {
    Animator* fader = Fader();
    GameObject* player = Mover("TPSPlayer", false);
    h.Step();
    MoveTo(player, Vector3(0, 0, 0));
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOCLASS);
    EXPECT_TRUE(entrance->fading);
    EXPECT_TRUE(fader->GetBool(FadeSystem::kFadeOutTrigger));
    EXPECT_FALSE(fader->GetBool(FadeSystem::kFadeInTrigger));
    EXPECT_FALSE(entrance->GetComponent<Collider>()->enabled()) << "it fires once";
    h.StepSeconds(1.9);
    EXPECT_FALSE(fader->GetBool(FadeSystem::kFadeInTrigger));
    h.StepSeconds(0.2);
    EXPECT_TRUE(fader->GetBool(FadeSystem::kFadeInTrigger));
    EXPECT_FALSE(entrance->fading);
    EXPECT_EQ(entrance->fadeTime, 0.0f);
}

TEST_F(EntranceTest, FadeInIsTimedInScaledFrameTime) {
    Animator* fader = Fader();
    GameObject* player = Mover("TPSPlayer", false);
    h.Step();
    MoveTo(player, Vector3(0, 0, 0));
    // Set after the move, so the entrance is triggered at normal speed and only the wait is
    // slowed. The 3.8 seconds then count as 1.9, and 0.4 more bring it to 2.1. A timer on unscaled
    // time would have lit the screen during the first wait.
    Time::SetTimeScale(0.5f);
    h.StepSeconds(3.8);  // 1.9 s of game time
    EXPECT_FALSE(fader->GetBool(FadeSystem::kFadeInTrigger));
    h.StepSeconds(0.4);
    EXPECT_TRUE(fader->GetBool(FadeSystem::kFadeInTrigger));
    // The time scale is global and not part of the scene, so leaving it at one half would slow
    // later tests.
    Time::SetTimeScale(1.0f);
}

// A mover with another tag enters first and must neither advance the director nor use up the
// trigger, since the player who arrives afterwards still has to set it off. No fade system is
// built here.
TEST_F(EntranceTest, OnlyTheTravellingPlayerCountsAndNoFaderIsNeeded) {
    GameObject* other = Mover("Teacher", false);
    h.Step();
    MoveTo(other, Vector3(0, 0, 0));
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOOFFICE);
    GameObject* player = Mover("TPSPlayer", false, Vector3(0, 0, 8));
    h.Step();
    MoveTo(player, Vector3(0.5f, 0, 0));
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOCLASS) << "without a fade system the walk still starts";
    // Longer than the two-second wait, so the fading flag must clear even though there is no
    // screen to light again.
    h.StepSeconds(2.5);
    EXPECT_FALSE(entrance->fading);
}

// ---- Door-side volumes ---------------------------------------------------------------------------------

class DoorSideTest : public TriggerTest {
protected:
    // The two speeds differ so that a test can tell which one was applied. The lights start off
    // and the director starts in GOTOCLASS, which makes both effects of the entering side visible.
    void SetUp() override {
        TriggerTest::SetUp();
        door = MakeDoor(nullptr);
        GameObject* volume = TriggerBox("Door side", Vector3(0, 1, 0));
        h.Build([&] {
            side = volume->AddComponent<TargetActivator>();
            side->door = door;
            side->target = GameObject::Create("Class lights");
            side->target->SetActive(false);
        });
        director->teacherOutsideSpeed = 5.0f;
        director->teacherInsideClassSpeed = 2.0f;
        director->currentState = SIMULATIONSTATE::GOTOCLASS;
    }
    // The stop inside the volume is needed. A single jump from z -10 to z 6 would never overlap
    // the box, so there would be no exit event to react to.
    void WalkThrough(GameObject* walker) {
        MoveTo(walker, Vector3(0, 0, 0));
        MoveTo(walker, Vector3(0, 0, 6));
    }

    Door* door = nullptr;
    TargetActivator* side = nullptr;
};

// The door is opened first so that its closing can be seen. On the way out one event starts the
// task, shows the prompt and the lights, closes the door and sets the inside speed of 2. The
// volume then switches itself off, so walking back through it cannot start the task again.
TEST_F(DoorSideTest, EnteringSideStartsTheTaskClosesTheDoorAndSlowsTheWalk) {
    GameObject* walker = Mover("Teacher", true);
    h.Step();
    door->OpenDoor();
    MoveTo(walker, Vector3(0, 0, 0));
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOCLASS) << "it reacts to leaving, not entering";
    MoveTo(walker, Vector3(0, 0, 6));
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::TASK);
    EXPECT_TRUE(director->StartTaskButton->activeSelf());
    EXPECT_TRUE(side->target->activeSelf());
    EXPECT_FALSE(side->gameObject()->activeSelf());
    EXPECT_TRUE(door->col->enabled()) << "closed behind the teacher";
    EXPECT_EQ(door->anim->currentStateName(), "DoorClose");
    EXPECT_EQ(controller->MaxStableMoveSpeed, 2.0f);
}

TEST_F(DoorSideTest, LeavingSideClosesTheDoorAndRestoresTheCorridorPace) {
    // This flag turns the same component into the way out. It still closes the door but applies
    // the outside speed, so 2 becomes 5. It leaves the director's state and the prompt alone, and
    // the volume stays active for another pass.
    side->exit = true;
    GameObject* walker = Mover("Teacher", true);
    controller->MaxStableMoveSpeed = 2.0f;
    h.Step();
    door->OpenDoor();
    WalkThrough(walker);
    EXPECT_TRUE(door->col->enabled());
    EXPECT_EQ(controller->MaxStableMoveSpeed, 5.0f);
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOCLASS);
    EXPECT_TRUE(side->gameObject()->activeSelf());
    EXPECT_FALSE(director->StartTaskButton->activeSelf());
}

// The tag decides who counts, and the controller is needed only for the speed. A student walking
// through changes nothing, while a teacher without a controller skips the speed change and still
// starts the task.
TEST_F(DoorSideTest, TeacherWithoutControllerStillStartsTheTaskAndOthersDoNothing) {
    GameObject* stranger = Mover("Student", false);
    h.Step();
    WalkThrough(stranger);
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOCLASS);
    GameObject* walker = Mover("Teacher", false, Vector3(0, 0, -6));
    h.Step();
    WalkThrough(walker);
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::TASK);
    EXPECT_TRUE(director->StartTaskButton->activeSelf());
}

// Unlike the door side, this trigger looks at no tag: an untagged object is enough. It reacts to
// leaving and not to arriving, and moves the director from TASK to GOBACKTOHOME.
TEST_F(TriggerTest, TravelTriggerAdvancesForWhateverLeavesIt) {
    GameObject* volume = TriggerBox("Travel", Vector3(0, 1, 0));
    h.Build([&] { volume->AddComponent<TaskTrigger>(); });
    director->currentState = SIMULATIONSTATE::TASK;
    GameObject* anything = Mover("Untagged", false);
    h.Step();
    MoveTo(anything, Vector3(0, 0, 0));
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::TASK) << "arriving does nothing";
    MoveTo(anything, Vector3(0, 0, 6));
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOBACKTOHOME);
}

// ---- Sounding prop -------------------------------------------------------------------------------------

TEST_F(WorldFixture, PropSoundsFromTheStartWhenSomethingBumpsIntoIt) {
    BuildFloor();
    AudioSource* source = nullptr;
    AudioOnCollision* prop = nullptr;
    h.Build([&] {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition(Vector3(0, 1.0f, 0));
        ball->AddComponent<SphereCollider>()->radius = 0.1f;
        ball->AddComponent<Rigidbody>();
        source = ball->AddComponent<AudioSource>();
        // 8000 samples at 8000 per second make a sound of one second, long enough for the wait at
        // the end to catch it playing between frames.
        source->clip = AudioClip::Create("thump", std::vector<float>(8000, 0.1f), 1, 8000);
        prop = ball->AddComponent<AudioOnCollision>();
        // Called by hand here, and it must leave playOnAwake off. Otherwise the ball would sound
        // as soon as the scene starts, and the final check would pass without any collision.
        prop->Reset();
    });
    EXPECT_FALSE(source->playOnAwake) << "a prop does not sound by itself";
    // After one frame the prop has found the audio source on its own object, and the ball is still
    // in the air. The silence checked here makes the later sound the result of the landing.
    h.Step();
    EXPECT_EQ(prop->audioSource.get(), source);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(h.StepUntil([&] { return source->isPlaying(); }, 2.0)) << "it sounds when it lands";
}

}  // namespace
}  // namespace worldtest
