// The built school: what the director's stages need is there, the navigation mesh covers the building,
// faults of the scene are caught when it is built, and the scene runs on its own.
#include <algorithm>
#include <set>

#include "game/scenes/GameScenes.h"
#include "game/scenes/StartupScenes.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/Door.h"
#include "game/simulation/Student.h"
#include "game/simulation/TargetActivator.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSelector.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/AICharacterControl.h"
#include "game/world/AIThirdPersonCharacterControll.h"
#include "kit/gdk/GDK_SFXController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/LayerMask.h"
#include "tests/game/scenes/SchoolFixture.h"

namespace schooltest {
namespace {

using namespace engine;
using teacherSimulation::Student;

// Builds the school and reads back what the builder leaves in `school`: the director and the
// objects it refers to, the classrooms, the navigation mesh and the count of build errors. Five
// tests go through BuildSchool, and three load a scene themselves through the harness `h`. The
// tests of structure look right after the build, while those of behaviour first advance frames
// with Step, StepSeconds or StepUntil.
class SchoolSceneTest : public SchoolFixture {};

TEST_F(SchoolSceneTest, BuildsEveryPartTheDirectorSwitches) {
    BuildSchool();
    TeacherSimulationManager* d = school.director;
    ASSERT_NE(d, nullptr);
    // A reference the builder left unset comes out as null here. EXPECT instead of ASSERT lets one
    // run report all the missing ones.
    for (auto* object :
         {d->TeacherSlectionGO.get(), d->TeacherSlectionControls.get(), d->driveManager.get(), d->TPS.get(),
          d->FPS.get(), d->FPSControl.get(), d->ClassroomObj.get(), d->Strangers.get(), d->vehicleHand.get(),
          d->TaskButton.get(), d->StartTaskButton.get(), d->InstructionPanel.get(), d->GameCompleteDialog.get()})
        EXPECT_NE(object, nullptr);
    EXPECT_TRUE(d->instructionText && d->remarksText && d->taskInstruction);
    EXPECT_EQ(d->currentTeacher.get(), school.teacher);
    EXPECT_EQ(d->currentState, SIMULATIONSTATE::TEACHERSLECTION);
    EXPECT_TRUE(d->quizManager && d->paperManager && school.teacher->cheatingManager);
    EXPECT_EQ(school.buildErrors, 0);
    EXPECT_TRUE(school.navMeshBuilt);
    EXPECT_EQ(school.teacherModels.size(), 3u);
    EXPECT_EQ(school.travellers.size(), 3u);
    EXPECT_FALSE(school.crowd.empty());
    EXPECT_NE(GameObject::FindWithTag("TPSPlayer"), nullptr);
}

TEST_F(SchoolSceneTest, ClassroomsDifferInSizeAndAreCompleteClasses) {
    BuildSchool();
    ASSERT_GE(school.classrooms.size(), 4u);
    ASSERT_EQ(school.director->classRoom.size(), school.classrooms.size());
    // A set keeps one entry per distinct size, so class sizes of 12, 16, 16 and 24 would leave
    // three entries for four rooms and fail the last check.
    std::set<size_t> sizes;
    const int student = LayerMask::NameToLayer("Student");
    const int chair = LayerMask::NameToLayer("Chair");
    for (const SchoolClassroom& r : school.classrooms) {
        SCOPED_TRACE(r.room->gameObject()->name);
        sizes.insert(r.students.size());
        EXPECT_GE(r.students.size(), 12u);
        EXPECT_LE(r.students.size(), 24u);
        for (const auto* s : r.students) {
            EXPECT_EQ(s->gameObject()->layer, student);
            EXPECT_TRUE(s->CompareTag("Student"));
            EXPECT_FALSE(s->gameObject()->activeSelf()) << "the class appears when the door opens";
            EXPECT_EQ(s->currentState, STUDENTSTATE::IdleSitting);
        }
        ASSERT_NE(r.board, nullptr);
        EXPECT_TRUE(r.board->CompareTag("Board"));
        int desks = 0;
        for (Transform* piece : r.room->transform()->Find("Furniture")->children()) {
            EXPECT_EQ(piece->gameObject()->layer, chair) << piece->gameObject()->name;
            // rfind with start position 0 can match only at the beginning of the name, so this is
            // a starts-with test: "Desk 3" adds 1, "Teacher Desk" adds 0.
            desks += piece->gameObject()->name.rfind("Desk", 0) == 0;
        }
        EXPECT_EQ(desks, static_cast<int>(r.students.size()));
        ASSERT_NE(r.door, nullptr);
        EXPECT_EQ(r.door->gameObject()->layer, school.doorLayer);
        EXPECT_EQ(r.door->classRoom.get(), r.room);
        EXPECT_TRUE(r.door->entrance && r.door->exit);
        EXPECT_FALSE(r.entrance->exit);
        EXPECT_TRUE(r.exit->exit);
        // Stops the test on a shorter path, because back() and front() below need an element and
        // the two ends have to be different points.
        ASSERT_GE(r.path.size(), 2u);
        EXPECT_EQ(r.room->path.size(), r.path.size());
        EXPECT_LT(Vec::Distance(r.path.back()->position(), r.doorPosition), 2.0f) << "the path ends at the door";
        EXPECT_LT(r.path.front()->position().z, 6.0f) << "and starts in the entrance hall";
    }
    EXPECT_EQ(sizes.size(), school.classrooms.size()) << "every class has its own size";
}

TEST_F(SchoolSceneTest, NavigationMeshCoversCorridorAndClassrooms) {
    BuildSchool();
    ASSERT_TRUE(NavMesh::HasMesh());
    const Vector3 hall(0, 0, 3);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(hall, hit, 0.3f));
    for (const SchoolClassroom& r : school.classrooms) {
        SCOPED_TRACE(r.room->gameObject()->name);
        // In the corridor before the door, and in the room between the board and the first desks.
        const Vector3 corridor = r.doorPosition - r.intoRoom * 1.0f;
        // intoRoom points from the corridor through the doorway, so the sign picks the side: with
        // a door at x 3 and intoRoom (1, 0, 0), corridor is at x 2 and inside at x 5.
        const Vector3 inside = r.doorPosition + r.intoRoom * 2.0f;
        EXPECT_TRUE(NavMesh::SamplePosition(corridor, hit, 0.3f));
        EXPECT_TRUE(NavMesh::SamplePosition(inside, hit, 0.3f));
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(hall, inside, path));
        // Finding a path and finding a complete one are checked apart, so a route that stops short
        // of the room does not pass.
        EXPECT_TRUE(path.complete) << "the classroom is reachable through its doorway";
    }
}

TEST_F(SchoolSceneTest, NavigationMeshComesFromTheCacheOnTheSecondBuild) {
    BuildSchool();
    EXPECT_FALSE(NavMesh::lastBuildFromCache());
    BuildSchool();
    EXPECT_TRUE(NavMesh::lastBuildFromCache());
    EXPECT_TRUE(school.navMeshBuilt);
}

TEST_F(SchoolSceneTest, SomethingOnTheDoorLayerWithoutADoorIsABuildError) {
    // Starts at a value that no count can have, so a builder callback that never ran cannot be
    // taken for a scene with no faults.
    int faults = -1;
    GameObject* stray = nullptr;
    h.LoadScene("Stray", [&](Scene&) {
        stray = GameObject::Create("Poster");
        stray->layer = LayerMask::NameToLayer(SchoolSceneBuilder::kDoorLayer);
        // The control case: this object shares the poster's layer but has a Door, so a count of
        // exactly 1 shows that only the poster was faulted.
        GameObject::Create("Real door")->AddComponent<Door>()->gameObject()->layer = stray->layer;
        faults = SchoolSceneBuilder::CheckScene(stray->layer);
    });
    EXPECT_EQ(faults, 1);
    EXPECT_TRUE(h.log().Contains("Poster is on the door layer without a Door"));
    EXPECT_NE(stray->layer, LayerMask::NameToLayer(SchoolSceneBuilder::kDoorLayer)) << "taken off the layer";
}

// Disabled until the navigation agent can take the turn round a door jamb: it skips a path corner 0.1 m
// before reaching it and heads for the next one across the jamb, where the mesh stops it; the student then
// slides back into the classroom's front corner and stays there.
TEST_F(SchoolSceneTest, CaughtStudentIsLedOutOfTheClassOnTheNavigationMesh) {
    BuildSchool();
    h.Step();
    TeacherSimulationManager* d = school.director;
    const SchoolClassroom& room = school.classrooms[3];
    d->debug = true;
    d->currentTask = TASKTYPE::EXAM;
    // The task is set before the state change, so the walk to the class already starts on an exam
    // day.
    d->ChangeState(SIMULATIONSTATE::GOTOCLASS);
    // Opening shows the first student at once and the others at intervals; closing shows whoever
    // is still hidden. Calling both in a row therefore brings in the whole class without waiting
    // for the intervals.
    room.door->OpenDoor();
    room.door->CloseDoor();  // the teacher is in: the whole class sits there
    h.Step(2);

    Student* caught = room.students.back();  // back row, far from the door
    auto* nav = caught->GetComponent<NavMeshAgent>();
    ASSERT_NE(nav, nullptr);
    // A copy taken before the state change, since the transform moves with the student and could
    // not serve as the starting point later.
    const Vector3 seat = caught->transform()->position();
    caught->changeState(STUDENTSTATE::Caught);
    bool alwaysOnMesh = true;
    float farthest = 0.0f;
    // Steps until the callback returns true or the limit of 120 runs out; the result tells which
    // of the two happened.
    const bool left = h.StepUntil(
        [&] {
            // Leaves before sampling, so the frame in which the student has been switched off
            // counts neither for the mesh check nor for the distance.
            if (!caught->gameObject()->activeSelf()) return true;
            alwaysOnMesh = alwaysOnMesh && nav->isOnNavMesh();

            // Keeps the greatest distance over the whole walk, not the last one, so the result
            // does not depend on how near to the seat the walk ends.
            farthest = std::max(farthest, Vec::Distance(caught->transform()->position(), seat));
            return false;
        },
        120.0);
    ASSERT_TRUE(left) << "led off and out of the scene; last at z " << caught->transform()->position().z;
    EXPECT_TRUE(alwaysOnMesh);
    EXPECT_GT(farthest, 10.0f) << "out of the classroom and down the corridor";
    EXPECT_LT(caught->transform()->position().z, 6.0f) << "gone at the office by the entrance";
    for (const Student* s : room.students) {
        if (s == caught) continue;
        EXPECT_TRUE(s->gameObject()->activeSelf());
    }
}

TEST_F(SchoolSceneTest, RunsOnItsOwnIntoTheTeacherSelection) {
    SchoolSceneOptions options;
    h.LoadScene(SchoolSceneBuilder::kSceneName, [&](Scene&) {
        options.audio = false;
        school = SchoolSceneBuilder::Build(options);
    });
    // Frames last 0.02 s, so this is 300 of them; the same again further down makes up the 600.
    h.StepSeconds(6.0);
    EXPECT_EQ(school.director->currentState, SIMULATIONSTATE::TEACHERSLECTION);
    EXPECT_TRUE(school.director->TeacherSlectionGO->activeSelf());
    EXPECT_FALSE(school.director->FPS->activeSelf());
    EXPECT_FALSE(school.strangers->activeSelf());
    // One second in, the first model walked to the presentation spot and turned back to the camera.
    AICharacterControl* model = school.teacherModels[0];
    EXPECT_TRUE(model->hasreached);
    EXPECT_LT(Vec::Distance(model->transform()->position(), school.presentationSpot->position()), 0.5f);
    EXPECT_LT(Quat::Angle(model->transform()->rotation(), model->initialRotation), 10.0f);
    h.StepSeconds(6.0);  // the rest of a 600-frame headless run
    for (const auto& line : h.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

TEST_F(SchoolSceneTest, TheSplashScreenSoundsItsChime) {
    // The audio controller is run-wide; the splash screen, the first scene of all, must find one to play to.
    RegisterGameScenes();
    // The scene is loaded by name, so the game's scenes have to be registered first.
    ASSERT_TRUE(h.engine().LoadSceneImmediately(startup::kSplashScene));
    h.Step(2);
    auto* audio = OrvikInteractive::RozoVuvOze::GDK_SFXController::Instance();
    ASSERT_NE(audio, nullptr);
    // Without this check a missing chime could pass the comparison below, with a null clip equal
    // to a null SplashScreen.
    ASSERT_NE(audio->SplashScreen, nullptr);
    EXPECT_EQ(audio->SFXAudioSource->clip, audio->SplashScreen);
    EXPECT_TRUE(audio->SFXAudioSource->isPlaying());
}

}  // namespace
}  // namespace schooltest
