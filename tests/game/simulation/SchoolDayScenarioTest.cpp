// A whole exam day played through the controls a player uses: the teacher selection, the travel, the walk
// along the waypoints, the classroom filling up, "Start Task", catching a cheater with the crosshair and the
// action key, and the payout into the saved coins with the win relayed to the gameplay frame. The door's own
// behaviour is built elsewhere, so the test opens it the way the door does: the classroom activates and the
// selection remembers the door.
#include "kit/gdk/GDK_SaveSystem.h"
#include "tests/game/simulation/SimulationFixture.h"

namespace simtest {
namespace {

using namespace engine;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::SaveData;

class SchoolDayScenario : public ClassroomScene {
protected:
    SchoolDayScenario() : ClassroomScene(SceneOptions{true, true}) {}
};

TEST_F(SchoolDayScenario, AnExamDayFromTeacherSelectionToPayout) {
    director->currentState = SIMULATIONSTATE::TEACHERSLECTION;
    director->debug = true;
    director->currentTask = TASKTYPE::EXAM;
    for (ClassRoom* room : {roomA, roomB})
        for (auto& s : room->GetComponentsInChildren<Student>(true)) s->gameObject()->SetActive(false);
    h.Step();

    // Showing the gameplay layer starts the day.
    frame->gameObject()->SetActive(true);
    ASSERT_EQ(director->currentState, SIMULATIONSTATE::TEACHERSLECTION);
    EXPECT_TRUE(GameManager::Instance().firstTime);
    h.StepSeconds(1.1);
    EXPECT_EQ(models[0]->targetPosition, presentationSpot->position());

    director->NextTask();  // the selection stage's control
    ASSERT_EQ(director->currentState, SIMULATIONSTATE::GOTOOFFICE);
    EXPECT_TRUE(director->TPS->activeSelf());
    h.StepSeconds(2.5);
    EXPECT_EQ(audio->BGAudioSource->clip, audio->GamePlayHomeMusic);

    director->ChangeState(SIMULATIONSTATE::GOTOCLASS);  // the school entrance
    EXPECT_TRUE(director->FPS->activeSelf());
    EXPECT_EQ(director->instructionText->text, "Todays Task \nGoto the exam hall. ");
    h.StepSeconds(1.1);
    ASSERT_TRUE(director->InstructionPanel->activeSelf());
    director->HideInstructionDialog();
    EXPECT_EQ(audio->SFXAudioSource->clip, audio->ButtonPress);
    EXPECT_EQ(audio->BGAudioSource->clip, audio->GameSchoolMusic);

    // Walk the path; the arrow leads from waypoint to waypoint.
    ClassRoom* room = director->currentClass.get();
    ASSERT_NE(room, nullptr);
    for (size_t i = 0; i < room->path.size(); ++i) {
        EXPECT_EQ(arrow->target.get(), room->path[i].get());
        WalkTo(room->path[i]->position() + Vector3(0, 0, 1));
        h.Step();
    }
    EXPECT_EQ(arrow->target.get(), room->path.back().get());

    // The door opens: the students appear one by one, without homework sheets on an exam day.
    doors->currentDoor = room == roomA ? doorA : doorB;
    room->Activate();
    EXPECT_EQ(teacher->currentClass.get(), room);
    h.Step();
    std::vector<Student*> students;
    for (auto& s : room->students) students.push_back(s.get());
    h.StepSeconds(0.2);
    for (Student* s : students) {
        EXPECT_TRUE(s->gameObject()->activeSelf());
        EXPECT_FALSE(s->papersheet->activeSelf());
        EXPECT_EQ(s->currentState, STUDENTSTATE::Writing);
    }

    director->NextTask();  // the classroom entrance
    ASSERT_EQ(director->currentState, SIMULATIONSTATE::TASK);
    EXPECT_FALSE(director->Strangers->activeSelf());
    room->DeActivate();

    h.input().TapButton("Start Task");
    h.Step();
    ASSERT_EQ(teacher->currentState, TEACHERSTATE::TakingTest);
    EXPECT_FALSE(director->TaskButton->activeSelf());

    // The teacher stands inside and catches the first cheater.
    WalkTo(students[0]->transform()->position() + Vector3(0, 0, -6));
    Student* cheater = nullptr;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            for (Student* s : students)
                if (s->currentState == STUDENTSTATE::Cheating) cheater = s;
            return cheater != nullptr;
        },
        15.0));
    EXPECT_TRUE(warning->gameObject()->activeSelf() || teacher->warningSecondsLeft() > 0.0f);
    Aim(cheater);
    Confirm();
    EXPECT_EQ(cheater->currentState, STUDENTSTATE::Caught);

    const int caught = teacher->cheaterCaught;
    const int cheated = teacher->cheaterCheated;
    ASSERT_EQ(caught, 1);
    director->TaskComplete(static_cast<float>(caught) / static_cast<float>(caught + cheated));
    EXPECT_EQ(director->remarksText->text, "Task Completed\nYou have earned 1000$ today");
    EXPECT_TRUE(frame->GameEnded);
    EXPECT_EQ(frame->CashText->text, "1000");

    SaveData::SetInstance(std::make_shared<SaveData>());
    GDK_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->Coins, 1000);
}

}  // namespace
}  // namespace simtest
