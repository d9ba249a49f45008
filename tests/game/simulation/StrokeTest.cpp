// Finger strokes on a board seen straight on: the eraser's stroke recorder and its reports, the board judged
// wiped by bounding boxes, the chalk brush's marks and the pen-marked homework paper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/simulation/Board.h"
#include "game/simulation/BoardWipeTaskManager.h"
#include "game/simulation/Brush.h"
#include "game/simulation/LineController.h"
#include "game/simulation/Paper.h"
#include "game/simulation/PaperManagerAsset.h"
#include "platform/app/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Text.h"
#include "tests/game/simulation/TaskTestSupport.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/SceneHarness.h"

namespace {

using namespace engine;
// Drives the stroke components through simulated pointer input and checks the lines, reports and
// verdicts that come out. The base fixture builds the camera, board and wall, lets a derived
// fixture add its own objects through Extra, and turns board points into screen points so that
// tests can work in board units. Stroke then holds the button over several frames, as a finger
// would. Eraser reports are collected as strings in order of arrival. The wipe and paper fixtures
// put their colliders on this layer so that pointer rays pass them and reach the board behind.
constexpr int kIgnoreRaycast = 2;

// A camera five units in front of a 6 × 3 board (its face at z = -0.05), 60 frames a second.
class StrokeScene : public ::testing::Test {
protected:
    // The screen size comes first because the pixel positions from ScreenOf depend on it. Extra
    // runs inside the same build, after the camera and board exist, so an override may attach
    // components to `board`. The closing step runs one frame with the button up before a test
    // sends input.
    void SetUp() override {
        Screen::SetSize(1280, 720);
        h.Build([&] {
            GameObject* cam = GameObject::Create("Camera");
            cam->tag = Camera::kMainCameraTag;
            cam->transform()->SetPosition({0, 0, -5});
            camera = cam->AddComponent<Camera>();
            GameObject* b = GameObject::Create("Board");
            b->tag = "Board";
            b->AddComponent<BoxCollider>()->size = Vector3(6, 3, 0.1f);
            board = b;
            GameObject* wall = GameObject::Create("Wall");
            wall->transform()->SetPosition({0, 0, 1});
            // The wall stands behind the board and is far larger, so a touch beside the board
            // still hits a collider. Such touches test the tag check and not merely a ray that
            // meets nothing.
            wall->AddComponent<BoxCollider>()->size = Vector3(40, 40, 0.1f);
            Extra();
        });
        h.Step();
    }
    // The size is set through static calls, so it would otherwise carry over into later tests in
    // the same process.
    void TearDown() override { Screen::Reset(); }
    virtual void Extra() {}

    // Callers pass points at z = 0, the middle of the board, but the pointer ray meets the face at
    // z = -0.05. Seen from z = -5, the hit lands at 4.95 / 5 = 0.99 of the given x and y, so a
    // stroke aimed at 1.0 is drawn at 0.99. The tolerances on bounds leave room for this.
    Vector2 ScreenOf(const Vector3& world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Presses at the first board point, moves through the others (`steps` frames per leg), releases at the last.
    void Stroke(const std::vector<Vector2>& boardPoints, int steps = 4) {
        // At least one point is required, since the first is read unconditionally. The press takes
        // a frame of its own: one leg of four steps gives 1 + 4 = 5 held frames, and the release
        // adds a sixth.
        h.input().SetPointer(ScreenOf(Vector3(boardPoints[0], 0)));
        h.input().HoldMouse(0, true);
        h.Step();
        for (size_t i = 1; i < boardPoints.size(); ++i) {
            for (int k = 1; k <= steps; ++k) {
                // t ends at exactly 1, so every corner of the path gets a frame of its own and the
                // next leg starts from there.
                const float t = static_cast<float>(k) / static_cast<float>(steps);
                const Vector2 p = boardPoints[i - 1] + (boardPoints[i] - boardPoints[i - 1]) * t;
                h.input().SetPointer(ScreenOf(Vector3(p, 0)));
                h.Step();
            }
        }
        h.input().HoldMouse(0, false);
        h.Step();
    }
    // Counts renderers in the whole scene, so it also notices a discarded stroke whose object was
    // left behind, which the eraser's own lists would not show.
    int LineObjects() { return static_cast<int>(FindObjectsOfType<LineRenderer>().size()); }

    testsupport::SceneHarness h{1.0f / 60.0f};
    Camera* camera = nullptr;
    GameObject* board = nullptr;
};

class EraserTest : public StrokeScene {
protected:
    // Both events write into one vector, so a comparison checks their order as well as their
    // numbers. The number is the count of strokes in that report: it stays 1 for each single
    // stroke, and only the batch report adds them up.
    void Extra() override {
        eraser = GameObject::Create("Eraser")->AddComponent<LineController>();
        eraser->onDrawLineSingle.Add(this, 1, [this](int n) { events.push_back("single " + std::to_string(n)); });
        eraser->onDrawLine.Add(this, 2, [this](int n) { events.push_back("batch " + std::to_string(n)); });
    }
    LineController* eraser = nullptr;
    std::vector<std::string> events;
};

TEST_F(EraserTest, QuickStrokesAreReportedOneByOneAndAsOneBatchAfterTwoQuietSeconds) {
    Stroke({{-2, 1}, {-1, 1}});
    Stroke({{-2, 0}, {-1, 0}});
    h.StepSeconds(1.5);  // under maxMarkingTime: still the same batch
    Stroke({{-2, -1}, {-1, -1}});
    EXPECT_EQ(events, (std::vector<std::string>{"single 1", "single 1", "single 1"}));
    // The quiet time is measured from the last stroke, not the first: 1.9 s is still too short,
    // and 1.9 + 0.2 = 2.1 s is enough. The earlier pause of 1.5 s therefore did not split the
    // batch.
    h.StepSeconds(1.9);
    EXPECT_EQ(events.size(), 3u) << "two seconds have not passed since the last touch";
    h.StepSeconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"single 1", "single 1", "single 1", "batch 3"}));
    // Reporting a batch empties `lines` but keeps the strokes in ActiveLines, because they are
    // still on the board.
    EXPECT_EQ(eraser->ActiveLines.size(), 3u);
    EXPECT_TRUE(eraser->lines.empty());
    h.StepSeconds(3.0);
    EXPECT_EQ(events.size(), 4u);

    Stroke({{0, 0}, {1, 0}});
    h.StepSeconds(2.1);
    EXPECT_EQ(events.back(), "batch 1") << "a new batch begins with the next stroke";
}

TEST_F(EraserTest, ATapOrAMoveShorterThanDistLeavesNoStroke) {
    testsupport::ClickScreen(h, ScreenOf({0, 0, 0}));
    // A drag of 0.03 stays below the distance a finger must cover before a point is added, so it
    // ends like the tap: no report, no entry and no leftover line object.
    Stroke({{0, 0}, {0.03f, 0}});
    h.StepSeconds(2.5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(eraser->ActiveLines.empty());
    EXPECT_EQ(LineObjects(), 0);
}

TEST_F(EraserTest, AStrokeLiesJustInFrontOfTheBoardAndGetsACollider) {
    Stroke({{-1, 0.5f}, {1, 0.5f}}, 8);
    ASSERT_EQ(eraser->ActiveLines.size(), 1u);
    MeshCollider* collider = eraser->ActiveLines[0].get();
    auto* line = collider->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->positionCount(), 2);
    for (const Vector3& p : line->positions()) EXPECT_NEAR(p.z, -0.05f - LineController::kInFrontOfBoard, 1e-5f);
    // The line is drawn from the recorded finger positions one for one, so the two counts must
    // stay equal.
    EXPECT_EQ(line->positionCount(), static_cast<int>(eraser->fingerPositions.size()));
    const Bounds box = collider->bounds();
    EXPECT_NEAR(box.min().x, -1.0f, 0.06f);
    EXPECT_NEAR(box.max().x, 1.0f, 0.06f);
    EXPECT_EQ(collider->gameObject()->layer, kIgnoreRaycast);

    // Strokes never stand in the way of the next one.
    Stroke({{0, -1}, {0, 1.2f}}, 8);
    ASSERT_EQ(eraser->ActiveLines.size(), 2u);
    // The second stroke runs upwards and crosses the first at y = 0.5. Had the first stroke's
    // collider caught the pointer ray, the second would have ended near 0.5 instead of reaching
    // 1.2.
    EXPECT_NEAR(eraser->ActiveLines[1]->bounds().max().y, 1.2f, 0.06f);

    eraser->DestroyAllLine();
    EXPECT_TRUE(eraser->ActiveLines.empty());
    // The list is empty at once, but the line objects are only counted after a further frame,
    // which gives their destruction time to take effect.
    h.Step();
    EXPECT_EQ(LineObjects(), 0);
}

TEST_F(EraserTest, AStrokeDraggedOffTheBoardEndsWhereTheFingerLeft) {
    h.input().SetPointer(ScreenOf({0, 0, 0}));
    h.input().HoldMouse(0, true);
    h.Step();
    // Half-unit steps are exact in floating point, so the loop visits 3.0 and 3.5 precisely. The
    // first lands at 2.97 on the face, inside the half width of 3; the second lands at 3.465 and
    // hits the wall, which ends the stroke.
    for (float x = 0.5f; x <= 5.0f; x += 0.5f) {
        h.input().SetPointer(ScreenOf({x, 0, 0}));
        h.Step();
    }
    EXPECT_EQ(events, std::vector<std::string>{"single 1"}) << "finished while the finger is still down";
    ASSERT_EQ(eraser->ActiveLines.size(), 1u);
    EXPECT_LE(eraser->ActiveLines[0]->bounds().max().x, 3.0f + 0.03f);
    EXPECT_GE(eraser->ActiveLines[0]->bounds().max().x, 2.5f - 0.03f);
    h.input().HoldMouse(0, false);
    h.Step();
    // Letting go after the stroke has already ended must not record it a second time.
    EXPECT_EQ(eraser->ActiveLines.size(), 1u);
}

TEST_F(EraserTest, TheRenderedWidthIsTheWidthTimesOneTwentieth) {
    // The point spacing is capped by the rendered width. Width 0.5 renders 0.5 / 20 = 0.025 and
    // pulls dist down from 0.05 to 0.025; width 4 renders 0.2 and leaves dist at 0.05. That is why
    // dist is set again before each case.
    struct Case {
        float width, rendered, dist;
    } cases[] = {{1.0f, 0.05f, 0.05f}, {0.5f, 0.025f, 0.025f}, {4.0f, 0.2f, 0.05f}};
    for (const Case& c : cases) {
        eraser->width = c.width;
        eraser->dist = 0.05f;
        Stroke({{-1, 0}, {1, 0}});
        ASSERT_FALSE(eraser->ActiveLines.empty());
        auto* line = eraser->ActiveLines.back()->GetComponent<LineRenderer>();
        EXPECT_FLOAT_EQ(line->startWidth, c.rendered);
        EXPECT_FLOAT_EQ(line->endWidth, c.rendered);
        EXPECT_FLOAT_EQ(eraser->dist, c.dist);
    }
}

TEST_F(EraserTest, TouchesOffTheBoardDrawNothing) {
    Stroke({{3.5f, 0}, {4.5f, 0}});   // on the wall beside it
    Stroke({{-1, 1.8f}, {1, 1.8f}});  // above it
    board->tag = "Untagged";
    Stroke({{-1, 0}, {1, 0}});  // a board that is not tagged "Board"
    h.StepSeconds(2.5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(LineObjects(), 0);
}

class WipeTest : public EraserTest {
protected:
    // The base version must run first, as the judge and the task manager are both handed the
    // eraser it creates.
    void Extra() override {
        EraserTest::Extra();
        auto segment = [&](const char* name, Vector3 centre, Vector3 size) {
            GameObject* go = GameObject::Create(name);
            // The segments reach z = -0.06, slightly in front of the board's face at -0.05. On a
            // layer that rays hit, they would take the touches meant for the board.
            go->layer = kIgnoreRaycast;
            go->transform()->SetPosition(centre);
            auto* box = go->AddComponent<BoxCollider>();
            box->size = size;
            return box;
        };
        judge = board->AddComponent<Board>();
        judge->eraser = eraser;
        judge->segments.push_back(segment("Left", {-2, 0, -0.05f}, {1, 0.6f, 0.02f}));
        judge->segments.push_back(segment("Right", {2, 0, -0.05f}, {1, 0.6f, 0.02f}));
        GameObject* task = GameObject::Create("Task");
        manager = task->AddComponent<BoardWipeTaskManager>();
        manager->eraser = eraser;
        manager->GameOverCanvas = GameObject::Create("Game over");
    }
    Board* judge = nullptr;
    BoardWipeTaskManager* manager = nullptr;
};

TEST_F(WipeTest, TheBoardIsWipedOnceEverySegmentIsInsideAStrokesBox) {
    EXPECT_FALSE(manager->GameOverCanvas->activeSelf());
    // This stroke's box is only about 0.05 high while the left segment is 0.6 high, and it is also
    // narrower than the segment. It still counts for that segment, so a box need not enclose a
    // segment completely. The board stays unwiped because the right segment has no stroke yet.
    Stroke({{-2.4f, 0}, {-1.6f, 0}});
    EXPECT_FALSE(judge->IsWiped());
    EXPECT_FALSE(manager->GameOverCanvas->activeSelf());

    // Around the right segment, never across it: its box still covers the segment.
    Stroke({{1.0f, 0.8f}, {3.0f, 0.8f}, {3.0f, -0.8f}}, 8);
    EXPECT_TRUE(judge->IsWiped());
    EXPECT_TRUE(manager->GameOverCanvas->activeSelf());
    EXPECT_FALSE(eraser->enabled()) << "the wiping ends once";

    // With the eraser disabled, a further stroke is ignored, so the count stays at the two strokes
    // that wiped the board.
    Stroke({{-1, -1}, {1, -1}});
    EXPECT_EQ(eraser->ActiveLines.size(), 2u);
}

TEST_F(WipeTest, AStrokeBesideEverySegmentsBoxLeavesTheBoardDirty) {
    // The box spans both segments in x, but it lies near y = 1 while the segments end at y = 0.3,
    // so overlap along one axis is not enough.
    Stroke({{-2.5f, 1.0f}, {2.5f, 1.0f}}, 10);
    EXPECT_FALSE(judge->IsWiped());
    EXPECT_FALSE(manager->GameOverCanvas->activeSelf());
}

class BrushTest : public StrokeScene {
protected:
    void Extra() override {
        brush = GameObject::Create("Brush")->AddComponent<Brush>();
        brush->localScale = Vector3(2, 2, 2);
    }
    Brush* brush = nullptr;
};

TEST_F(BrushTest, MarksAreNamedInTheOrderTheyAreDrawnAndWeldedOnRelease) {
    Stroke({{-2, 0}, {-1, 0}});
    Stroke({{1, 0}, {2, 0}});
    ASSERT_EQ(brush->transform()->childCount(), 2);
    GameObject* first = brush->transform()->GetChild(0)->gameObject();
    GameObject* second = brush->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(first->name, "Tick 1");
    EXPECT_EQ(second->name, "Tick 2");
    EXPECT_EQ(brush->nextMarkNumber(), 3);

    // Five frames held: five pieces, each lifted along its up direction, hidden once welded.
    ASSERT_EQ(first->transform()->childCount(), 5);
    // Positions of all marks share one list, five from each of the two strokes, whereas the pieces
    // are grouped under their own mark.
    EXPECT_EQ(brush->fingerPosition.size(), 10u);
    for (Transform* piece : first->transform()->children()) {
        EXPECT_FALSE(piece->gameObject()->activeSelf());
        EXPECT_EQ(piece->localScale(), Vector3(2, 2, 2));
    }
    EXPECT_NEAR(first->transform()->GetChild(0)->position().y, brush->fingerPosition[0].y + Brush::kPieceLift, 1e-4f);
    EXPECT_TRUE(first->activeSelf());
    auto* filter = first->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter->mesh);
    // Welding merges the five pieces into one mesh on the mark, each adding its four vertices. The
    // pieces can then be hidden while the mark itself stays visible.
    EXPECT_EQ(filter->mesh->vertexCount(), 5 * 4);
    auto* collider = first->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_NEAR(collider->bounds().min().x, -2.0f - Brush::kFallbackPieceSize, 0.06f);
}

TEST_F(BrushTest, OnlyTheBoardTakesChalk) {
    // The press creates the mark object before the tag matters, so the existence of a child says
    // nothing about chalk on the board. The empty position list does.
    board->tag = "Brush";
    Stroke({{-2, 0}, {-1, 0}});
    EXPECT_TRUE(brush->fingerPosition.empty());
    EXPECT_EQ(brush->transform()->GetChild(0)->gameObject()->name, "Tick 1") << "the mark is still begun";
}

// The pen-marked paper: three rows of the sheet, each a box over its strip of the board.
class PenPaperTest : public StrokeScene {
protected:
    // The rows are centred at y = 1, 0 and -1 and are 0.8 high, which leaves gaps of 0.2. A stroke
    // along a row's centre therefore belongs to that row alone.
    void Extra() override {
        GameObject* go = GameObject::Create("Paper");
        pen = go->AddComponent<LineController>();
        paper = go->AddComponent<Paper>();
        paper->pen = pen;
        paper->paper = simtest::CapitalsPapers(3);
        paper->paperGO = GameObject::Create("Sheet");
        paper->gameOver = GameObject::Create("Result");
        paper->gameOverText = paper->gameOver->AddComponent<Text>();
        paper->subjectName = GameObject::Create("Subject")->AddComponent<Text>();
        for (int r = 0; r < 3; ++r) {
            GameObject* row = GameObject::Create("Row " + std::to_string(r + 1));
            row->layer = kIgnoreRaycast;
            row->transform()->SetPosition({0, RowY(r), -0.05f});
            Paper::QuestionUI ui;
            ui.collider = row->AddComponent<BoxCollider>();
            ui.collider->size = Vector3(5, 0.8f, 0.02f);
            ui.QuestionText = GameObject::Create("Question", row->transform())->AddComponent<Text>();
            ui.OptionText1 = GameObject::Create("Answer", row->transform())->AddComponent<Text>();
            paper->questionsUI.push_back(ui);
        }
    }
    static float RowY(int r) { return 1.0f - static_cast<float>(r); }
    // `count` short strokes on row r, then two quiet seconds.
    void StrokesOnRow(int r, int count) {
        // The method returns right after the last release. The quiet time comes from the caller,
        // so rows marked one after another fall into the same batch.
        for (int k = 0; k < count; ++k) {
            // Strokes are 0.6 long and start 1.2 apart: the first runs from -2.0 to -1.4, the
            // second from -0.8 to -0.2. The gap keeps them separate on the row.
            const float x = -2.0f + 1.2f * static_cast<float>(k);
            Stroke({{x, RowY(r)}, {x + 0.6f, RowY(r)}});
        }
    }
    LineController* pen = nullptr;
    Paper* paper = nullptr;
};

TEST_F(PenPaperTest, OneStrokeTicksTwoCrossAndTheSheetIsJudgedAfterTheBatch) {
    // markRight chooses whether each mark agrees with the truth. For a correct answer, true gives
    // one stroke (a tick) and false gives two (a cross); for a wrong answer it is the reverse. The
    // first case thus scores 3 and the second 0, whichever questions were drawn.
    struct Case {
        bool markRight;
        int right;
        const char* remark;
    } cases[] = {
        {true, 3, "Good Marking\nYou have marked 3 correct answer out of 3"},
        {false, 0, "Bed Marking! You are fired\nYou have marked 0 correct answer out of 3"},
    };
    for (const Case& c : cases) {
        paper->GeneratePaper();
        EXPECT_TRUE(paper->paperGO->activeSelf());
        EXPECT_FALSE(paper->gameOver->activeSelf());
        EXPECT_EQ(paper->rightAnswer, 0) << "each sheet starts unjudged";
        ASSERT_EQ(paper->questions.size(), 3u);
        EXPECT_EQ(paper->questionsUI[0].QuestionText->text, "<b>Q</b>1\t" + paper->questions[0].question);
        EXPECT_EQ(paper->questionsUI[2].OptionText1->text, "Ans: " + paper->questions[2].option);

        // A tick (one stroke) says the shown answer is right, a cross (two strokes) that it is wrong.
        for (int r = 0; r < 2; ++r)
            StrokesOnRow(r, (paper->questions[static_cast<size_t>(r)].isCorrect == c.markRight) ? 1 : 2);
        // The batch is reported here, yet no verdict follows while a row is unmarked. The marks on
        // the first two rows must survive until the later batch completes the sheet.
        h.StepSeconds(2.1);
        EXPECT_FALSE(paper->isPaperDone) << "the third row has no mark yet";
        StrokesOnRow(2, (paper->questions[2].isCorrect == c.markRight) ? 1 : 2);
        h.StepSeconds(2.1);
        ASSERT_TRUE(paper->isPaperDone);
        EXPECT_EQ(paper->rightAnswer, c.right);
        EXPECT_EQ(paper->gameOverText->text, c.remark);
        EXPECT_TRUE(paper->gameOver->activeSelf());
        EXPECT_FALSE(paper->paperGO->activeSelf());
    }
    paper->GeneratePaper();
    EXPECT_TRUE(pen->ActiveLines.empty()) << "a new sheet starts without strokes";
}

}  // namespace
