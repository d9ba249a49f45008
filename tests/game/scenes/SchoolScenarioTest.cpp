// A first school day played through the scene as a player plays it: choose the teacher with the on-screen
// button, walk to school with the joystick into the entrance volume, follow the arrow along the day's path
// (by moving the teacher, until the first-person walk is driven by input here too), open the day's door
// with the crosshair and the action key, walk through the doorway into the classroom and start the task
// with the on-screen "Start Task" control.
#include "game/simulation/ClassRoom.h"
#include "game/simulation/ClassroomSlection.h"
#include "game/simulation/Door.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/simulation/TriggerDetection.h"
#include "game/world/FpCharacterController.h"
#include "game/world/NavArrow.h"
#include "kit/gdk/FadeOverlay.h"
#include "kit/gdk/FadeSystem.h"
#include "platform/animation/Animator.h"
#include "platform/character/OrbitCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/scenes/SchoolFixture.h"

namespace schooltest {
namespace {

using namespace engine;
using teacherSimulation::Student;

// Seeds the day's draw: these four walk to all four classrooms and run all three tasks (as drawn today).
class SchoolScenarioTest : public SchoolFixture, public ::testing::WithParamInterface<uint64_t> {
protected:
    void Click(Button* button) {
        const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
        h.input().ClickAt(Vector2(r.x + r.width / 2.0f, r.y + r.height / 2.0f));
        h.Step(2);
    }
    const SchoolClassroom& DayRoom() const {
        for (const SchoolClassroom& r : school.classrooms)
            if (r.room == school.director->currentClass.get()) return r;
        ADD_FAILURE() << "the day's classroom is not one of the school's";
        return school.classrooms.front();
    }
    Transform* ArrowTarget() const { return school.navArrow->target.get(); }
};

TEST_P(SchoolScenarioTest, FirstDayFromTeacherChoiceToTheTask) {
    Random::InitState(GetParam());
    BuildSchool({}, true);
    TeacherSimulationManager* d = school.director;
    h.StepSeconds(1.2);
    ASSERT_EQ(d->currentState, SIMULATIONSTATE::TEACHERSLECTION);

    // Choose the second teacher and go.
    Click(school.nextButton);
    Click(school.goButton);
    ASSERT_EQ(d->currentState, SIMULATIONSTATE::GOTOOFFICE);
    GameObject* traveller = school.travellers[1];
    ASSERT_TRUE(traveller->activeInHierarchy());

    // The follow camera stands back behind the traveller, who is in view.
    h.StepSeconds(1.0);
    EXPECT_NEAR(school.followCamera->currentDistance(), school.followCamera->DefaultDistance, 0.2f);
    const Vector3 seen = Camera::main()->WorldToViewportPoint(traveller->transform()->position() + Vector3(0, 1, 0));
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_NEAR(seen.x, 0.5f, 0.1f);
    EXPECT_GT(seen.y, 0.1f);
    EXPECT_LT(seen.y, 0.9f);

    // Walk to school until the entrance volume takes over.
    h.input().SetAxis("Joystick Move Y", 1.0f);
    ASSERT_TRUE(h.StepUntil([&] { return d->currentState == SIMULATIONSTATE::GOTOCLASS; }, 40.0))
        << "the traveller reached z " << traveller->transform()->position().z;
    h.input().SetAxis("Joystick Move Y", 0.0f);
    EXPECT_TRUE(school.entranceTrigger->fading);
    EXPECT_NE(OrvikInteractive::RozoVuvOze::FadeSystem::Instance(), nullptr);
    EXPECT_FALSE(d->driveManager->activeSelf());
    EXPECT_TRUE(d->FPS->activeSelf());
    EXPECT_TRUE(school.strangers->activeSelf());

    // The instructions open a second later, while the screen is still dark; once it has cleared the player
    // closes them (the fader catches the pointer while it shows).
    using OrvikInteractive::RozoVuvOze::FadeOverlay;
    using OrvikInteractive::RozoVuvOze::FadeSystem;
    h.StepSeconds(1.1);
    ASSERT_TRUE(d->InstructionPanel->activeSelf());
    Animator* fader = FadeSystem::Instance()->fadeAnim.get();
    ASSERT_NE(fader, nullptr);
    EXPECT_NE(fader->currentStateName(), FadeOverlay::kClearState);
    ASSERT_TRUE(h.StepUntil([&] { return fader->currentStateName() == FadeOverlay::kClearState; }, 5.0));
    Click(school.closeInstructionsButton);
    EXPECT_FALSE(d->InstructionPanel->activeSelf());
    EXPECT_TRUE(d->TaskButton->activeSelf());

    // Follow the arrow: it points at the next waypoint until the teacher comes within 3 units of it.
    const SchoolClassroom& room = DayRoom();
    ASSERT_EQ(school.teacher->currentPath.size(), room.path.size());
    EXPECT_TRUE(school.navArrow->gameObject()->activeInHierarchy());
    for (size_t i = 0; i < room.path.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 wp = room.path[i]->position();
        const Vector3 ahead = i + 1 < room.path.size() ? room.path[i + 1]->position() : room.doorPosition;
        // Arriving a metre short of the waypoint, facing on.
        PlaceTeacher(wp - Vec::Normalized(ahead - wp) * 1.0f, ahead - wp);
        h.Step(2);
        const size_t expected = std::min(i + 1, room.path.size() - 1);
        EXPECT_EQ(ArrowTarget(), room.path[expected]);
        EXPECT_TRUE(school.destinationIndicator->activeSelf());
    }
    EXPECT_EQ(ArrowTarget(), room.path.back()) << "the arrow stays on the last waypoint";

    // At the door: the crosshair rests on it, the action key opens it.
    PlaceTeacher(room.doorPosition - room.intoRoom * 1.3f, room.intoRoom);
    h.StepSeconds(0.3);
    EXPECT_TRUE(school.classroomSelection->selector->activeSelf()) << "the day's door is highlighted";
    TapReturn();
    ASSERT_FALSE(room.door->col->enabled()) << "the door opened";
    EXPECT_FALSE(school.navArrow->gameObject()->activeSelf());
    EXPECT_FALSE(school.strangers->activeSelf());
    h.StepSeconds(0.2);
    EXPECT_TRUE(room.students.front()->gameObject()->activeSelf()) << "the class appears";

    // Through the doorway and on into the room.
    for (float step : {-0.6f, 0.0f, 0.6f, 1.2f, 1.8f, 2.6f, 3.4f}) {
        PlaceTeacher(room.doorPosition + room.intoRoom * step, room.intoRoom);
        h.Step(2);
    }
    EXPECT_EQ(d->currentState, SIMULATIONSTATE::TASK);
    EXPECT_TRUE(d->StartTaskButton->activeSelf());
    EXPECT_TRUE(room.door->col->enabled()) << "closed behind the teacher";
    EXPECT_TRUE(room.lights->activeSelf());
    EXPECT_EQ(school.teacherBody->MaxStableMoveSpeed, d->teacherInsideClassSpeed);
    for (const Student* s : room.students) EXPECT_TRUE(s->gameObject()->activeSelf());

    // "Start Task" begins the day's task.
    const TASKTYPE task = d->currentTask;
    Click(school.startTaskButton);
    h.Step();
    EXPECT_FALSE(d->StartTaskButton->activeSelf());
    switch (task) {
        case TASKTYPE::QUESTION:
            EXPECT_EQ(school.teacher->currentState, TEACHERSTATE::AskingQuestion);
            break;
        case TASKTYPE::EXAM:
            EXPECT_EQ(school.teacher->currentState, TEACHERSTATE::TakingTest);
            break;
        case TASKTYPE::TASKCHECK:
            EXPECT_EQ(school.teacher->currentState, TEACHERSTATE::CheckingTask);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Days, SchoolScenarioTest, ::testing::Values(100u, 101u, 109u, 127u));

}  // namespace
}  // namespace schooltest
