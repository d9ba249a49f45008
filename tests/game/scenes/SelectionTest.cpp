// The crosshair and the selections built on it, the classroom's staged showing of its students, and the
// teacher-selection stage — first in a bare test scene, then in the built school with its real doors,
// classes, models and buttons.
#include <algorithm>
#include <cmath>

#include "game/simulation/CharSlectionController.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/ClassroomSlection.h"
#include "game/simulation/Detectore.h"
#include "game/simulation/Door.h"
#include "game/simulation/Student.h"
#include "game/simulation/StudentSelection.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherContainer.h"
#include "game/simulation/TeacherSelector.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/AICharacterControl.h"
#include "platform/character/OrbitCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "tests/game/scenes/SchoolFixture.h"

namespace schooltest {
namespace {

using namespace engine;
using teacherSimulation::Student;

constexpr float kBodyRadius = 0.3f;  // the characters' capsules

// ---- A bare scene: camera, crosshair off the screen centre, targets on two layers ----------------------

class CrosshairTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build([&] {
            GameObject* camGo = GameObject::Create("Camera");
            camGo->tag = Camera::kMainCameraTag;
            camera = camGo->AddComponent<Camera>();
            Canvas* canvas = UI::CreateCanvas("Hud");
            RectTransform* cross = UI::CreateUIObject("Crosshair", canvas->transform());
            // The offset keeps the two casts apart: with the crosshair at the centre they would
            // follow the same line and hit the same target. The ray built below uses the same 200
            // pixels, added to 640, the horizontal centre.
            cross->SetAnchoredPosition(Vector2(200.0f, 0.0f));  // right of the screen centre
            image = cross->gameObject()->AddComponent<Image>();
            crosshair = cross->gameObject()->AddComponent<Detectore>();
            crosshair->pointer = image;
            crosshair->MaxDist = 50.0f;
        });
        h.Step();
        // One target straight ahead, one on the line through the crosshair's own position.
        const Ray offRay = camera->ScreenPointToRay(Vector2(640.0f + 200.0f, 360.0f));
        // The camera stays at the origin and the box has a half size of 0.2, so the near face is
        // at 9.8: within a MaxDist of 50, but beyond the 9 set later.
        centre = Target("Centre", Vector3(0, 0, 10), "Target");
        // Placed 1.5 along the crosshair's ray, its box starts roughly 1.3 away, so a reach of 2
        // finds it and a reach of 1 does not.
        off = Target("Off", offRay.origin + offRay.direction * 1.5f, "Target");
        other = Target("Elsewhere", Vector3(0, 0, 8), "Other");
        // Kept out of the scene until the layer check at the end of the first test, which switches
        // it on.
        other->SetActive(false);
    }
    // Creates a box of edge 0.4 on the named layer. The objects are made inside Build like the
    // rest of the scene, and the pointer is handed out through the captured variable once Build
    // has returned.
    GameObject* Target(const char* name, const Vector3& at, const char* layer) {
        GameObject* go = nullptr;
        h.Build([&] {
            go = GameObject::Create(name);
            go->layer = LayerMask::NameToLayer(layer);
            go->transform()->SetPosition(at);
            go->AddComponent<BoxCollider>()->size = Vector3(0.4f);
        });
        return go;
    }

    // Declared first and therefore destroyed last; the pointers below only refer to objects of its
    // scene and do not own them.
    testsupport::SceneHarness h{0.02f, 3};
    Camera* camera = nullptr;
    Image* image = nullptr;
    Detectore* crosshair = nullptr;
    GameObject* centre = nullptr;
    GameObject* off = nullptr;
    GameObject* other = nullptr;
};

TEST_F(CrosshairTest, TwoVariantsCastThroughDifferentPointsWithTheirOwnReach) {
    // Detect takes a mask of layers, whereas an object's layer field holds a single index; that is
    // why GetMask is used here and NameToLayer in Target.
    const int target = LayerMask::GetMask({"Target"});
    EXPECT_EQ(crosshair->Detect(target), centre) << "screen centre, up to MaxDist";
    EXPECT_EQ(image->color, Color::red());
    EXPECT_EQ(crosshair->PointerAtGO.get(), centre);

    // Passing a reach selects the other variant, which ignores MaxDist: the same mask now gives a
    // different object.
    EXPECT_EQ(crosshair->Detect(target, 2.0f), off) << "through the crosshair's own position";
    EXPECT_EQ(crosshair->Detect(target, 1.0f), nullptr) << "out of reach";
    // A miss has to undo the earlier hit. The colour returns to green and the remembered object is
    // cleared, so callers reading PointerAtGO do not see a stale target.
    EXPECT_EQ(image->color, Color::green());
    EXPECT_EQ(crosshair->PointerAtGO.get(), nullptr);

    crosshair->MaxDist = 9.0f;
    EXPECT_EQ(crosshair->Detect(target), nullptr);
    // Stands at z 8, in front of the centre target and within the reduced reach of 9. Only the
    // mask differs from the miss just above, and no frame is stepped between activation and cast.
    other->SetActive(true);
    EXPECT_EQ(crosshair->Detect(LayerMask::GetMask({"Other"})), other) << "only the layer asked for";
}

TEST_F(CrosshairTest, StudentSelectionConfirmsTogglesAndMoves) {
    Student* a = nullptr;
    Student* b = nullptr;
    StudentSelection* selection = nullptr;
    h.Build([&] {
        // Turning the two existing targets into students lets the selection reuse the crosshair
        // geometry from SetUp.
        a = centre->AddComponent<Student>();
        b = off->AddComponent<Student>();
        selection = GameObject::Create("Selection")->AddComponent<StudentSelection>();
        selection->pointer = crosshair;
        selection->layer = LayerMask::GetMask({"Target"});
        selection->selector = GameObject::Create("Highlight");
    });
    h.Step();
    // One complete key press: the step makes the tap current, Pointer is then called by hand
    // within that frame, and the second step lets the key go so that the next call counts as a new
    // press. The result is kept before the release because Pointer answers for the frame it is
    // called in.
    auto press = [&] {
        h.input().TapKey(KeyCode::Return);
        h.Step();
        Student* s = selection->Pointer();
        h.Step();  // released
        return s;
    };
    EXPECT_EQ(selection->Pointer(), nullptr) << "no key, no selection";
    // The highlight follows the crosshair even without a key press; confirming a student is a
    // separate matter.
    EXPECT_TRUE(selection->selector->activeSelf()) << "the crosshair rests on a student";
    EXPECT_EQ(press(), a);
    EXPECT_EQ(press(), nullptr) << "the second press clears";
    EXPECT_EQ(selection->current.get(), nullptr);
    EXPECT_EQ(press(), a) << "and the third selects again";

    // With a selection standing, a press on another student moves it there.
    crosshair->MaxDist = 50.0f;
    // Turning the camera brings the other student under the screen centre while the first remains
    // selected. The press must therefore return b, not the null that a second press on the same
    // student gives.
    camera->transform()->LookAt(off->transform()->position());
    EXPECT_EQ(press(), b);
    EXPECT_EQ(selection->current.get(), off);

    selection->HidePointer();
    EXPECT_FALSE(selection->selector->activeSelf());
    EXPECT_FALSE(crosshair->gameObject()->activeSelf());
    // The return value does not matter here; the call is made for its side effect of showing the
    // crosshair again.
    selection->Pointer();
    EXPECT_TRUE(crosshair->gameObject()->activeSelf()) << "asking again shows the crosshair";
}

// ---- In the school -------------------------------------------------------------------------------------

class SchoolSelectionTest : public SchoolFixture {
protected:
    // The walk to the classroom, with the day's classroom and task fixed.
    void StartWalk(size_t dayRoom, TASKTYPE task) {
        // Each call builds a new school, so a test may call this repeatedly with different tasks,
        // but must take its classroom references after the call.
        BuildSchool();
        h.Step();
        TeacherSimulationManager* d = school.director;
        d->debug = true;
        d->currentTask = task;
        // The list is cut down to one room only for the state change that draws the day's
        // classroom. It has to be narrowed before ChangeState and refilled after it, so the rest
        // of the test sees the director with its full set of rooms.
        d->classRoom = {school.classrooms[dayRoom].room};  // the draw can only give this one
        d->ChangeState(SIMULATIONSTATE::GOTOCLASS);
        d->classRoom.clear();
        for (const SchoolClassroom& r : school.classrooms) d->classRoom.emplace_back(r.room);
        h.StepSeconds(1.0);  // the first-person camera zooms in to the eyes
    }
    // Stands `distance` in front of a door, on the corridor side, looking at it.
    void FaceDoor(const SchoolClassroom& r, float distance) {
        // Steps back from the door against intoRoom: with the door at x = 4, intoRoom (1, 0, 0)
        // and a distance of 1.4, the teacher stands at x = 2.6 facing the door.
        PlaceTeacher(r.doorPosition - r.intoRoom * distance, r.intoRoom);
        h.Step(2);
    }
    GameObject* Highlight() const { return school.classroomSelection->selector.get(); }

    static Vector2 Centre(Button* button) {
        // The screen rectangle starts at a corner, so half the size is added: x = 100 with a width
        // of 40 gives 120.
        const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
        return Vector2(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
    }
    // The two frames let the click take effect before the caller checks anything.
    void Click(Button* button) {
        h.input().ClickAt(Centre(button));
        h.Step(2);
    }
};

TEST_F(SchoolSelectionTest, DaysDoorIsHighlightedOnlyWithinTwoUnits) {
    StartWalk(1, TASKTYPE::QUESTION);
    const SchoolClassroom& day = school.classrooms[1];
    // Confirms that the draw was pinned; with another room chosen, the highlight checks below
    // would test the wrong door.
    ASSERT_EQ(school.director->currentClass.get(), day.room);

    FaceDoor(day, 3.2f);
    EXPECT_FALSE(Highlight()->activeSelf()) << "too far";
    TapReturn();
    // An enabled collider stands for a closed door in these tests, and opening disables it.
    EXPECT_TRUE(day.door->col->enabled()) << "the key does nothing out of reach";

    // The same door, now inside the limit of two units; only the distance has changed since the
    // failed attempt.
    FaceDoor(day, 1.4f);
    EXPECT_TRUE(Highlight()->activeSelf());
    EXPECT_EQ(school.crosshair->pointer->color, Color::red());
    TapReturn();
    EXPECT_FALSE(day.door->col->enabled()) << "opened";
    EXPECT_EQ(school.classroomSelection->currentDoor.get(), day.door);
    EXPECT_TRUE(day.door->entrance->activeSelf());
    EXPECT_EQ(school.teacher->currentClass.get(), day.room);
}

TEST_F(SchoolSelectionTest, AnotherClassroomsDoorIsNotHighlightedButStillOpens) {
    StartWalk(0, TASKTYPE::QUESTION);
    const SchoolClassroom& other = school.classrooms[2];
    FaceDoor(other, 1.4f);
    // Highlight and crosshair colour answer different questions: the first marks the day's door
    // alone, the second turns red on this other door as well.
    EXPECT_FALSE(Highlight()->activeSelf());
    EXPECT_EQ(school.crosshair->pointer->color, Color::red()) << "the crosshair still rests on a door";
    TapReturn();
    EXPECT_FALSE(other.door->col->enabled());
    // Opening a door sets the teacher's classroom but leaves the director's choice alone, so the
    // two may differ from here on.
    EXPECT_EQ(school.teacher->currentClass.get(), other.room) << "that classroom becomes the teacher's";
    EXPECT_EQ(school.director->currentClass.get(), school.classrooms[0].room) << "the day's stays the day's";
}

TEST_F(SchoolSelectionTest, StudentsAppearOneByOneWithSheetsOnlyOnHomeworkDays) {
    for (TASKTYPE task : {TASKTYPE::TASKCHECK, TASKTYPE::EXAM}) {
        SCOPED_TRACE(static_cast<int>(task));
        StartWalk(0, task);
        const SchoolClassroom& room = school.classrooms[0];
        // Counts active students by adding each flag as 0 or 1.
        auto shown = [&] {
            size_t n = 0;
            for (const Student* s : room.students) n += s->gameObject()->activeSelf();
            return n;
        };
        room.door->OpenDoor();
        // Checked without stepping a frame, so the first student must appear within OpenDoor
        // itself.
        EXPECT_EQ(shown(), 1u) << "the first at once";
        h.Step(2);  // 0.04 s
        EXPECT_EQ(shown(), 1u);
        h.Step();  // 0.06 s: the next one, 0.05 s after the first (frames are 0.02 s)
        EXPECT_EQ(shown(), 2u);
        // Shows that the wait restarts when a student appears. The second came at 0.06 s, so the
        // third is due at 0.11 s: still missing at 0.10 s, present in the next frame at 0.12 s.
        // Counting 0.05 s steps from the opening would already bring it in at 0.10 s.
        h.Step(2);
        EXPECT_EQ(shown(), 2u);
        h.Step();
        EXPECT_EQ(shown(), 3u);
        for (const Student* s : room.students) {
            if (!s->gameObject()->activeSelf()) continue;
            // Comparing with the task covers both directions: sheets must show on the homework day
            // and must be hidden on the exam day. Students not yet shown are skipped above.
            EXPECT_EQ(s->papersheet->activeSelf(), task == TASKTYPE::TASKCHECK);
        }
        // The teacher steps in before the class is complete: the rest are shown at once.
        room.door->CloseDoor();
        // No frame passes after CloseDoor, so the remaining students have to be shown within the
        // call.
        EXPECT_EQ(shown(), room.students.size());
        // Another 0.1 s, two staging intervals, makes sure that nothing left over from the staged
        // showing changes the class afterwards.
        h.Step(5);
        EXPECT_EQ(shown(), room.students.size());
        // Those shown at once still carry their homework, or the homework day could never end.
        for (const Student* s : room.students) EXPECT_EQ(s->papersheet->activeSelf(), task == TASKTYPE::TASKCHECK);
    }
}

TEST_F(SchoolSelectionTest, BrowseButtonsKeepTheIndexInsideTheModelList) {
    BuildSchool();
    school.director->StartGame();  // the first day: teacher selection
    h.StepSeconds(1.1);            // the director presents the first model after a second
    // The clicks below walk the index 0, 1, 2 and back to 1, which reaches the last model only if
    // there are exactly three.
    ASSERT_EQ(school.teacherModels.size(), 3u);
    auto visible = [&](Button* b) { return b->gameObject()->activeSelf(); };
    EXPECT_FALSE(visible(school.prevButton));
    EXPECT_TRUE(visible(school.nextButton));
    // Compares the position the model is sent to, not where it stands, so the test need not wait
    // for the walk.
    EXPECT_EQ(school.teacherModels[0]->targetPosition, school.presentationSpot->position());

    Click(school.nextButton);
    EXPECT_TRUE(visible(school.prevButton));
    EXPECT_TRUE(visible(school.nextButton));
    EXPECT_EQ(school.director->currentIndex, 1);
    EXPECT_EQ(school.teacherModels[1]->targetPosition, school.presentationSpot->position());
    EXPECT_EQ(school.teacherModels[0]->targetPosition, school.teacherModels[0]->initialPosition) << "sent back";

    Click(school.nextButton);
    EXPECT_TRUE(visible(school.prevButton));
    EXPECT_FALSE(visible(school.nextButton)) << "the last model";
    EXPECT_EQ(school.director->currentIndex, 2);

    // Stepping back from the last model must bring the next button back, since there is again a
    // model after the current one.
    Click(school.prevButton);
    EXPECT_TRUE(visible(school.prevButton));
    EXPECT_TRUE(visible(school.nextButton));
    EXPECT_EQ(school.director->currentIndex, 1);

    // The chosen model travels, followed by the camera.
    Click(school.goButton);
    EXPECT_EQ(school.director->currentState, SIMULATIONSTATE::GOTOOFFICE);
    // Models and travellers share their index: model 1 was showing when the button was pressed, so
    // traveller 1 sets off.
    EXPECT_TRUE(school.travellers[1]->activeSelf());
    EXPECT_FALSE(school.travellers[0]->activeSelf());
    EXPECT_EQ(school.followCamera->FollowTransform.get(), school.travellers[1]->transform());
}

TEST_F(SchoolSelectionTest, PointingAtAModelStepsItUpAndCopiesItsData) {
    BuildSchool();
    school.director->StartGame();
    h.Step();
    Camera* cam = school.stageCamera;
    const Vector3 camera = cam->transform()->position();
    // Turns the camera towards a point one unit above the model's position, so that the crosshair
    // rests on its body. The lambda reads the position at the time of the call, which matters once
    // models have been sent elsewhere.
    auto aimAt = [&](int i) {
        cam->transform()->LookAt(school.teacherModels[static_cast<size_t>(i)]->transform()->position() +
                                 Vector3(0, 1.0f, 0));
    };
    CharSlectionController* chooser = school.charSelection;

    aimAt(2);
    TapReturn();
    EXPECT_EQ(chooser->current.get(), school.teacherModels[2]->gameObject());
    // Prices and purchase flags are expected in the order of the layout's teacher list, which
    // matches the order of the models.
    EXPECT_EQ(chooser->price, school.layout.teachers[2].price);
    EXPECT_EQ(chooser->IsPurchased, school.layout.teachers[2].isPurchase);
    // The model is called to a point two units along the camera's view. From (0, 1.5, 0) looking
    // along (0, 0, 1) that is (0, 1.5, 2). It is computed while the camera still has the aim used
    // for the key press.
    const Vector3 stepUp = camera + 2.0f * cam->transform()->forward();
    EXPECT_LT(Vec::Distance(school.teacherModels[2]->targetPosition, stepUp), 1e-4f);

    aimAt(1);
    TapReturn();  // another model: the first goes back, the new one steps up
    EXPECT_EQ(chooser->current.get(), school.teacherModels[1]->gameObject());
    EXPECT_EQ(school.teacherModels[2]->targetPosition, school.teacherModels[2]->initialPosition);
    EXPECT_TRUE(school.teacherModels[2]->backToOriginalRotation);

    // The camera is not aimed again, so the press meets the model that is already chosen and acts
    // as a toggle.
    TapReturn();  // the same one again: back, and the choice is cleared
    EXPECT_EQ(chooser->current.get(), nullptr);
    // Clearing the choice also resets the copied data, so no price or purchase flag of the last
    // model remains.
    EXPECT_EQ(chooser->price, 0.0f);
    EXPECT_FALSE(chooser->IsPurchased);
    EXPECT_FALSE(chooser->IsSelected);
    EXPECT_EQ(school.teacherModels[1]->targetPosition, school.teacherModels[1]->initialPosition);
}

// The player browses and picks as fast as the stage lets them: the middle model picked while the first walks
// to the spot (the crosshair is on it until the first arrives), sent back through the spot, then browsed
// both ways with the camera pick in between. No two models ever come closer than their bodies allow, and every
// walk still ends where it was going.
TEST_F(SchoolSelectionTest, StageModelsWalkRoundEachOther) {
    BuildSchool();
    school.director->StartGame();
    ASSERT_EQ(school.teacherModels.size(), 3u);
    float closest = 1e9f;
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.02) {
            h.Step();
            for (size_t a = 0; a < 3; ++a)
                for (size_t b = a + 1; b < 3; ++b) {
                    Vector3 d = school.teacherModels[a]->transform()->position() -
                                school.teacherModels[b]->transform()->position();
                    d.y = 0;
                    closest = std::min(closest, glm::length(d));
                }
        }
    };
    run(1.5);  // the first model is on its way to the spot
    TapReturn();
    EXPECT_EQ(school.charSelection->current.get(), school.teacherModels[1]->gameObject()) << "the middle model";
    run(5.0);
    TapReturn();  // back to its place, through the spot where the first one stands
    run(6.0);
    Click(school.nextButton);
    run(1.0);
    TapReturn();
    run(4.0);
    Click(school.nextButton);
    run(1.5);
    Click(school.prevButton);
    run(6.0);
    EXPECT_GT(closest, 2.0f * kBodyRadius) << "two models walked into each other";
    for (size_t i = 0; i < 3; ++i) {
        AICharacterControl* m = school.teacherModels[i];
        Vector3 off = m->transform()->position() - m->targetPosition;
        off.y = 0;
        EXPECT_LT(glm::length(off), 0.4f) << "model " << i << " did not get where it was going";
    }
}

}  // namespace
}  // namespace schooltest
