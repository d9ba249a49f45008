// The director of the school day: stage entries, the task and classroom draws, the instruction dialog, the
// start-task control, the payout and the music.
#include <cmath>
#include <limits>
#include <map>

#include "kit/gdk/GDK_SaveSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "tests/game/simulation/SimulationFixture.h"

namespace simtest {
namespace {

using namespace engine;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::SaveData;
using TSM = TeacherSimulationManager;

class DirectorTest : public ClassroomScene {
protected:
    // The scene is built first and then stepped once, so tests begin after the first frame and do
    // not have to allow for Start changing what they set up.
    void SetUp() override {
        ClassroomScene::SetUp();
        h.Step();  // every Start has run
    }
    // The visibility of every object the director switches, by name.
    std::map<std::string, bool> Visibility() const {
        // The map is keyed by the objects' names in the scene. Looking up a name that is not there
        // with [] adds it as false, so names used in the tests must match the scene's spelling
        // exactly. The value is the object's own switch, whatever the state of its parents.
        std::map<std::string, bool> out;
        for (auto* r : {&director->TeacherSlectionGO, &director->TeacherSlectionControls, &director->driveManager,
                        &director->TPS, &director->FPS, &director->FPSControl, &director->ClassroomObj,
                        &director->Strangers, &director->vehicleHand, &director->TaskButton, &director->StartTaskButton,
                        &director->InstructionPanel, &director->GameCompleteDialog})
            out[(*r)->name] = (*r)->activeSelf();
        return out;
    }
    // A seed whose first two draws give the task draw and the classroom draw asked for.
    static uint64_t SeedFor(int taskDraw, int roomDraw) {
        // Tries seeds in turn, making the same two draws in the same order as the walk stage: the
        // task from 0 to 2, then the classroom from 0 to 1. The upper bound of Range is excluded.
        // With only six combinations a match comes after a few seeds, but values outside those
        // ranges would loop forever. The generator has moved on two draws by the time this
        // returns, so the caller has to seed it again.
        for (uint64_t seed = 1;; ++seed) {
            Random::InitState(seed);
            int t = Random::Range(0, 3);
            int r = Random::Range(0, 2);
            if (t == taskDraw && r == roomDraw) return seed;
        }
    }
};

TEST_F(DirectorTest, FirstStartGameEntersTheConfiguredStageAndLaterDaysStartTravelling) {
    director->currentState = SIMULATIONSTATE::TEACHERSLECTION;
    director->StartGame();

    const int student = LayerMask::NameToLayer("Student");
    // Starting the game switches off collisions between students and between students and chairs.
    // The setting belongs to the physics layers and not to single objects.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(student, student));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(student, LayerMask::NameToLayer("Chair")));
    // This flag lives in the GameManager and not in the director, which is how the second
    // StartGame below can tell that the first day is over.
    EXPECT_TRUE(GameManager::Instance().firstTime);
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::TEACHERSLECTION);
    auto v = Visibility();
    EXPECT_FALSE(v["School"]);
    EXPECT_TRUE(v["Teacher selection"]);
    EXPECT_TRUE(v["Selection controls"]);
    EXPECT_FALSE(v["Strangers"]);
    EXPECT_FALSE(v["TPS"] || v["FPS"] || v["FPS controls"] || v["Drive manager"]);
    EXPECT_FALSE(v["Game complete dialog"]);

    // One second later the first model walks to the presentation spot.
    const Vector3 before = models[0]->targetPosition;
    // The checks at 0.9 and 1.1 seconds bracket the one-second delay, so they do not depend on the
    // exact frame in which the call fires.
    h.StepSeconds(0.9);
    EXPECT_EQ(models[0]->targetPosition, before);
    h.StepSeconds(0.2);
    EXPECT_EQ(models[0]->targetPosition, presentationSpot->position());
    // The first model has nothing before it, so only the button leading forward is shown.
    EXPECT_FALSE(selector->PrevButton->activeSelf());
    EXPECT_TRUE(selector->NextButton->activeSelf());
    EXPECT_EQ(director->currentIndex, 0);

    // The next day: the bridge remembers the first one.
    director->currentState = SIMULATIONSTATE::TEACHERSLECTION;
    // The stage is set back to teacher selection and another model is chosen. StartGame must
    // override that stage, as it is no longer the first day, but keep the chosen index.
    director->currentIndex = 1;
    director->StartGame();
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOOFFICE);
    v = Visibility();
    EXPECT_TRUE(v["TPS"]);
    EXPECT_FALSE(v["FPS"]);
    EXPECT_TRUE(v["FPS controls"]);
    EXPECT_TRUE(v["Drive manager"]);
    EXPECT_TRUE(v["School"]);
    EXPECT_FALSE(v["Teacher selection"]);
    // The container's children are in the order of the models, so index 1 must leave child 0
    // hidden and child 1 shown.
    EXPECT_FALSE(container->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(container->transform()->GetChild(1)->gameObject()->activeSelf()) << "the chosen model travels";
    // Skipping the selection stage must also skip its delayed call, or a model would walk to the
    // presentation spot in the middle of the drive.
    EXPECT_FALSE(director->IsInvoking(&TSM::SelectTeacher));
}

TEST_F(DirectorTest, SetsTheTargetFrameRateOnItsFirstTick) {
    // The single step in SetUp was that tick, so there is nothing more to run here.
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

// Ties a drawn number to its task and to the exact texts shown for it. Spaces and line breaks in
// the texts count, because they are compared whole.
struct DrawCase {
    int taskDraw;
    TASKTYPE task;
    const char* instruction;
    const char* caption;
};

class TaskDrawTest : public DirectorTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(TaskDrawTest, TheDrawSetsUpTheTaskWithItsTextsAndTheClassroomsPath) {
    const DrawCase& c = GetParam();
    for (int room = 0; room < 2; ++room) {
        // Seeding comes right before the stage change, so the director's first two draws are the
        // ones SeedFor found. Any other random draw in between would shift them.
        Random::InitState(SeedFor(c.taskDraw, room));
        // Cleared on each pass so that the checks below see what this stage change assigned and
        // not what the previous classroom left behind.
        teacher->quizManager = nullptr;
        teacher->homeWorkManager = nullptr;
        teacher->currentPathIndex = 0;
        director->ChangeState(SIMULATIONSTATE::GOTOCLASS);

        EXPECT_EQ(director->currentTask, c.task);
        EXPECT_EQ(director->instructionText->text, c.instruction);
        EXPECT_EQ(director->taskInstruction->text, c.caption);
        // Only the drawn task's controller is handed to the teacher. For an exam both pointers
        // stay null.
        EXPECT_EQ(teacher->quizManager.get(), c.task == TASKTYPE::QUESTION ? quiz : nullptr);
        EXPECT_EQ(teacher->homeWorkManager.get(), c.task == TASKTYPE::TASKCHECK ? homework : nullptr);

        ClassRoom* expected = room == 0 ? roomA : roomB;
        EXPECT_EQ(director->currentClass.get(), expected);
        ASSERT_EQ(teacher->currentPath.size(), expected->path.size());
        // The path, the teacher's state and the arrow have to agree: the teacher sets off for the
        // classroom and the arrow points at the first point of the same path.
        EXPECT_EQ(teacher->currentPath[0].get(), expected->path[0].get());
        EXPECT_EQ(teacher->currentState, TEACHERSTATE::GoingClass);
        EXPECT_EQ(arrow->target.get(), expected->path[0].get());
        EXPECT_TRUE(arrow->gameObject()->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Draws, TaskDrawTest,
    ::testing::Values(DrawCase{0, TASKTYPE::TASKCHECK,
                               "Todays Task Check home work.\n Place pointer to the student and check his/her homework",
                               "Check home work "},
                      DrawCase{1, TASKTYPE::EXAM, "Todays Task \nGoto the exam hall. ",
                               "Find the student who is cheating. "},
                      DrawCase{2, TASKTYPE::QUESTION,
                               "Todays TaskConduct class quiz.\n Place pointer towards the student, raising his/her "
                               "hand.",
                               "Ask questions to your students"}));

TEST_F(DirectorTest, EachTaskIsDrawnAboutAThirdOfTheTime) {
    std::map<TASKTYPE, int> counts;
    // Each of the 600 days is a fresh entry into the walk stage, so 200 per task are expected. The
    // standard deviation is about 11.5, which puts the tolerance of 50 more than four deviations
    // out.
    for (int day = 0; day < 600; ++day) {
        director->ChangeState(SIMULATIONSTATE::GOTOCLASS);
        counts[director->currentTask]++;
    }
    ASSERT_EQ(counts.size(), 3u);
    for (auto& [task, n] : counts) EXPECT_NEAR(n, 200, 50) << task;
}

TEST_F(DirectorTest, TheWalkStageSwitchesToFirstPersonAndOpensTheInstructionsOneSecondLater) {
    // Opened beforehand so that the check below can see it being closed. A dialog that was hidden
    // from the start would prove nothing.
    director->InstructionPanel->SetActive(true);
    director->ChangeState(SIMULATIONSTATE::GOTOCLASS);
    auto v = Visibility();
    EXPECT_TRUE(v["FPS"]);
    EXPECT_TRUE(v["FPS controls"]);
    EXPECT_FALSE(v["TPS"]);
    EXPECT_FALSE(v["Drive manager"]);
    EXPECT_TRUE(v["School"]);
    EXPECT_TRUE(v["Strangers"]);
    EXPECT_FALSE(v["Vehicle hand"]);
    EXPECT_FALSE(v["Instruction panel"]) << "the view switch hides the dialog first";

    h.StepSeconds(0.9);
    EXPECT_FALSE(director->InstructionPanel->activeSelf());
    h.StepSeconds(0.2);
    EXPECT_TRUE(director->InstructionPanel->activeSelf());
    // The dialog and the task button take turns: the button is hidden while the instructions are
    // open and comes back when they are dismissed.
    EXPECT_FALSE(director->TaskButton->activeSelf());

    director->HideInstructionDialog();
    EXPECT_FALSE(director->InstructionPanel->activeSelf());
    EXPECT_TRUE(director->TaskButton->activeSelf());
}

struct DebugCase {
    TASKTYPE task;
    const char* caption;  // null: no task is set up
};

class DebugTaskTest : public DirectorTest, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugTaskTest, DebugTakesTheSceneTaskAndAnUnknownOneSetsNothingUp) {
    const DebugCase& c = GetParam();
    // With debug set, the stage skips the task draw and keeps the task assigned on the next line.
    // The classroom is still chosen.
    director->debug = true;
    director->currentTask = c.task;
    director->ChangeState(SIMULATIONSTATE::GOTOCLASS);

    EXPECT_EQ(director->currentTask, c.task);
    EXPECT_EQ(director->taskInstruction->text, c.caption ? c.caption : "");
    // The dialog is scheduled only when a task was set up. For the unknown value 7 nothing is
    // pending, and the panel is still closed after 1.2 seconds, when a known task has opened it.
    EXPECT_EQ(director->IsInvoking(&TSM::ShowInstructionDialog), c.caption != nullptr);
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOCLASS);
    EXPECT_NE(director->currentClass.get(), nullptr) << "the day still goes to a classroom";
    h.StepSeconds(1.2);
    EXPECT_EQ(director->InstructionPanel->activeSelf(), c.caption != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tasks, DebugTaskTest,
                         ::testing::Values(DebugCase{TASKTYPE::QUESTION, "Ask questions to your students"},
                                           DebugCase{TASKTYPE::EXAM, "Find the student who is cheating. "},
                                           DebugCase{TASKTYPE::TASKCHECK, "Check home work "},
                                           DebugCase{static_cast<TASKTYPE>(7), nullptr}));

TEST_F(DirectorTest, WithoutClassroomsTheWalkStageLogsInsteadOfFailing) {
    director->classRoom.clear();
    // The stage is entered even though there is no room to pick. The current classroom stays null,
    // so whatever uses it later must allow for that.
    director->ChangeState(SIMULATIONSTATE::GOTOCLASS);
    EXPECT_TRUE(h.log().Contains("no classrooms to choose the day's classroom from"));
    EXPECT_EQ(director->currentClass.get(), nullptr);
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOCLASS);
}

// An empty map means that entering the stage has no action of its own. Objects listed here should
// be among the four that the test inverts first, or a value that was already right would pass
// unnoticed.
struct AdvanceCase {
    SIMULATIONSTATE from;
    SIMULATIONSTATE to;
    std::map<std::string, bool> changed;  // objects whose visibility the step sets
};

class NextTaskTest : public DirectorTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(NextTaskTest, AdvancesToTheNextStage) {
    const AdvanceCase& c = GetParam();
    director->currentState = c.from;
    // Start from the opposite of what the step should leave, so that every change is seen.
    for (auto* r : {&director->driveManager, &director->vehicleHand, &director->Strangers, &director->ClassroomObj})
        if (c.changed.count((*r)->name)) (*r)->SetActive(!c.changed.at((*r)->name));
    // Taken after the inversion, so for a stage without an entry action it is the exact picture
    // that must survive the step.
    auto before = Visibility();

    director->NextTask();

    EXPECT_EQ(director->currentState, c.to);
    auto after = Visibility();
    for (auto& [name, visible] : c.changed) EXPECT_EQ(after[name], visible) << name;
    if (c.changed.empty()) {
        EXPECT_EQ(after, before) << "a stage change without an entry action touches no object";
        EXPECT_FALSE(director->IsInvoking(&TSM::SelectTeacher));
        EXPECT_FALSE(director->IsInvoking(&TSM::ShowInstructionDialog));
    }
}

// The six stages form a ring, with going home leading back to NONE. In the step from office to
// class, for example, the drive manager is shown beforehand and must end up hidden, while the
// strangers start hidden and must end up visible.
INSTANTIATE_TEST_SUITE_P(
    Stages, NextTaskTest,
    ::testing::Values(
        AdvanceCase{SIMULATIONSTATE::NONE, SIMULATIONSTATE::TEACHERSLECTION, {{"School", false}, {"Strangers", false}}},
        AdvanceCase{SIMULATIONSTATE::TEACHERSLECTION,
                    SIMULATIONSTATE::GOTOOFFICE,
                    {{"Drive manager", true}, {"Vehicle hand", false}, {"School", true}}},
        AdvanceCase{SIMULATIONSTATE::GOTOOFFICE,
                    SIMULATIONSTATE::GOTOCLASS,
                    {{"Drive manager", false}, {"Vehicle hand", false}, {"Strangers", true}}},
        AdvanceCase{SIMULATIONSTATE::GOTOCLASS, SIMULATIONSTATE::TASK, {{"School", true}, {"Strangers", false}}},
        AdvanceCase{SIMULATIONSTATE::TASK, SIMULATIONSTATE::GOBACKTOHOME, {}},
        AdvanceCase{SIMULATIONSTATE::GOBACKTOHOME, SIMULATIONSTATE::NONE, {}}));

struct StartCase {
    TASKTYPE task;
    TEACHERSTATE teacherState;
    bool taskButtonStays;
};

class StartTaskTest : public DirectorTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTaskTest, TheStartTaskControlStartsTheDaysTask) {
    const StartCase& c = GetParam();
    director->currentTask = c.task;
    // The walk stage normally hands these over. The test goes straight to the start control, so it
    // has to supply them itself, whichever task is under test.
    teacher->quizManager = quiz;
    teacher->homeWorkManager = homework;
    director->TaskButton->SetActive(true);
    director->StartTaskButton->SetActive(true);
    // Left open on purpose: finding it closed later is the sign that the quiz was set up anew and
    // not merely displayed.
    quiz->GameCompleteDialog->SetActive(true);

    // Three frames pass without the button, which shows that an assigned task and a visible
    // control are not enough to start anything.
    h.Step(3);
    EXPECT_NE(teacher->currentState, c.teacherState) << "nothing starts without the control";

    // The tap is acted on while a frame runs, so the step has to come between it and the checks.
    h.input().TapButton("Start Task");
    h.Step();
    EXPECT_EQ(teacher->currentState, c.teacherState);
    // Checking homework keeps the task button on screen, while the quiz and the exam hide it. The
    // start control itself goes away for all three.
    EXPECT_EQ(director->TaskButton->activeSelf(), c.taskButtonStays);
    EXPECT_FALSE(director->StartTaskButton->activeSelf());
    // Each task's first state reaches its controller.
    if (c.task == TASKTYPE::QUESTION) {
        EXPECT_TRUE(quiz->QuestionDialog->activeSelf());
        EXPECT_FALSE(quiz->GameCompleteDialog->activeSelf()) << "the quiz was set up";
    }
    if (c.task == TASKTYPE::EXAM) {
        EXPECT_TRUE(exam->timerGo->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, StartTaskTest,
                         ::testing::Values(StartCase{TASKTYPE::QUESTION, TEACHERSTATE::AskingQuestion, false},
                                           StartCase{TASKTYPE::EXAM, TEACHERSTATE::TakingTest, false},
                                           StartCase{TASKTYPE::TASKCHECK, TEACHERSTATE::CheckingTask, true}));

// The amount is a share of the total cash, normally between 0 and 1. The cases also go outside
// that range to test the limits of the conversion.
struct PayCase {
    int32_t totalCash;
    float amount;
    int32_t paid;
};

class PayoutTest : public ::testing::TestWithParam<PayCase> {};

TEST_P(PayoutTest, TruncatesTowardZeroAndSaturates) {
    const PayCase& c = GetParam();
    EXPECT_EQ(TSM::Payout(c.totalCash, c.amount), c.paid) << c.totalCash << " x " << c.amount;
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
// A third of 1000 pays 333 and two thirds pay 666, so fractions are cut and not rounded. The share
// -0.0015 gives -1.5 and pays -1, where rounding down would give -2. A share of 3.0e6 gives
// 3000000000, above the largest int32_t. Converting such a value or a NaN to an integer is
// undefined in C++, so both must be dealt with before the cast. The largest int32_t has no exact
// float, its nearest being 2147483648, yet a full share must still pay exactly that maximum.
INSTANTIATE_TEST_SUITE_P(Amounts, PayoutTest,
                         ::testing::Values(PayCase{1000, 1.0f, 1000}, PayCase{1000, 0.5f, 500},
                                           PayCase{1000, 1.0f / 3.0f, 333}, PayCase{1000, 2.0f / 3.0f, 666},
                                           PayCase{1000, 0.0f, 0}, PayCase{1000, 0.75f, 750},
                                           PayCase{1000, std::nanf(""), 0}, PayCase{1000, -0.0015f, -1},
                                           PayCase{1000, 3.0e6f, kMax}, PayCase{1000, -3.0e6f, kMin},
                                           PayCase{kMax, 1.0f, kMax},
                                           PayCase{1000, std::numeric_limits<float>::infinity(), kMax}));

class PayoutSceneTest : public DirectorTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the option is in place by the
    // time the scene is built. Setting it in the test body would be too late.
    PayoutSceneTest() : DirectorTest() { options_.gameplayFrame = true; }
};

TEST_F(PayoutSceneTest, TaskCompletePaysSavesAndAsksForTheWinScreen) {
    frame->gameObject()->SetActive(true);  // registers itself with the bridge and loads the save record
    ASSERT_NE(SaveData::Instance(), nullptr);
    SaveData::Instance()->Coins = 40;

    // Half of the 1000 on offer is 500, and on top of the 40 coins already held that makes 540.
    // The checks follow this sum through the director, the save record and the frame's cash text.
    director->TaskComplete(0.5f);

    EXPECT_EQ(director->CashEarned, 500);
    EXPECT_EQ(director->remarksText->text, "Task Completed\nYou have earned 500$ today");
    EXPECT_EQ(SaveData::Instance()->Coins, 540);
    EXPECT_EQ(frame->CashText->text, "540") << "the frame shows the saved coins";
    EXPECT_TRUE(frame->GameEnded) << "the win was relayed";
    bool logged = false;
    // The comparison is with the whole message, so a line that merely contains 500 does not count.
    for (auto& line : h.log().lines()) logged |= line.message == "500";
    EXPECT_TRUE(logged);

    // What was saved is what a fresh start reads.
    SaveData::SetInstance(std::make_shared<SaveData>());
    GDK_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->Coins, 540);
}

TEST_F(PayoutSceneTest, NothingDoneRightPaysNothingButStillEndsTheDay) {
    frame->gameObject()->SetActive(true);
    // A share of zero is a normal end of the day: the remarks still appear and the win screen is
    // still requested.
    director->TaskComplete(0.0f);
    EXPECT_EQ(director->remarksText->text, "Task Completed\nYou have earned 0$ today");
    EXPECT_TRUE(frame->GameEnded);
}

TEST_F(PayoutSceneTest, PayWithoutALoadedRecordLandsInTheSaveAndCoinsSaturate) {
    ASSERT_EQ(SaveData::Instance(), nullptr) << "the frame that would load it is not shown";
    // With no record in memory, TaskComplete has to provide one before it can add the pay. The
    // full share adds 1000 to a record that held no coins.
    director->TaskComplete(1.0f);
    ASSERT_NE(SaveData::Instance(), nullptr);
    EXPECT_EQ(SaveData::Instance()->Coins, 1000);

    // Only 10 coins of room are left, so adding 1000 would overflow. The sum must stop at the
    // maximum, as a wrapped total would turn the player's savings negative.
    SaveData::Instance()->Coins = kMax - 10;
    director->TaskComplete(1.0f);
    EXPECT_EQ(SaveData::Instance()->Coins, kMax);
}

class DirectorAudioTest : public DirectorTest {
protected:
    DirectorAudioTest() : DirectorTest() { options_.audio = true; }
};

TEST_F(DirectorAudioTest, TravelAndWalkStagesCrossFadeTheirMusic) {
    director->ChangeState(SIMULATIONSTATE::GOTOOFFICE);
    // Long enough for the cross-fade to end. The volume is checked along with the clip, because
    // music that was swapped but not faded back up would play too quietly.
    h.StepSeconds(2.5);
    EXPECT_EQ(audio->BGAudioSource->clip, audio->GamePlayHomeMusic);
    EXPECT_FLOAT_EQ(audio->BGAudioSource->volume, audio->GamePlayVolume);

    director->ChangeState(SIMULATIONSTATE::GOTOCLASS);
    h.StepSeconds(2.5);
    EXPECT_EQ(audio->BGAudioSource->clip, audio->GameSchoolMusic);
}

TEST_F(DirectorAudioTest, ButtonsAndDoorsPlayTheirEffects) {
    director->PlaySingleMusic(SoundType::Door);
    EXPECT_EQ(audio->SFXAudioSource->clip, audio->Door);
    // Closing the dialog counts as a button press. It uses the same effects source as the door, so
    // the clip changes from one sound to the other.
    director->HideInstructionDialog();
    EXPECT_EQ(audio->SFXAudioSource->clip, audio->ButtonPress);
}

TEST_F(DirectorTest, WithoutAnAudioControllerTheDayIsSilent) {
    GameManager::Instance();  // the kit's persistent objects run routines of their own
    h.Step();
    // Counted only after the kit's objects have been created and stepped. Any difference
    // afterwards can then be put down to the director's calls.
    const size_t routines = h.engine().routineCount();
    director->ChangeState(SIMULATIONSTATE::GOTOOFFICE);
    director->PlayButtonClicked();
    director->PlaySingleMusic(SoundType::Door);
    EXPECT_EQ(h.engine().routineCount(), routines) << "no music routine without a controller";
    h.StepSeconds(1.0);
    EXPECT_EQ(director->currentState, SIMULATIONSTATE::GOTOOFFICE);
}

TEST_F(DirectorTest, ChangeTeacherShowsTheNewTeacher) {
    GameObject* other = GameObject::Create("Other teacher");
    Teacher* t = other->AddComponent<Teacher>();
    // Switched off first, so that the final check proves ChangeTeacher turned the object on.
    other->SetActive(false);
    director->ChangeTeacher(t);
    EXPECT_EQ(director->currentTeacher.get(), t);
    EXPECT_TRUE(other->activeSelf());
}

}  // namespace
}  // namespace simtest
