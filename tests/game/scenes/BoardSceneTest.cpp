// The board-wiping scene played with the pointer: wiping strokes until every part of the board is clean, the
// chalk on the toolbar, and the end screen.
#include <gtest/gtest.h>

#include "game/scenes/BoardScene.h"
#include "game/simulation/Board.h"
#include "game/simulation/BoardWipeTaskManager.h"
#include "game/simulation/Brush.h"
#include "game/simulation/LineController.h"
#include "platform/app/Screen.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/SceneHarness.h"

namespace {

using namespace engine;

// Loads the scene afresh for each test and keeps pointers to the objects the tests look at. They
// belong to the loaded scene, so a test that restarts it has to call Find again.
class BoardSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed size keeps the pixel positions from ScreenOf the same on every run; TearDown
        // undoes it because the setting is shared beyond this fixture.
        Screen::SetSize(1280, 720);
        RegisterBoardScene();
        h.LoadScene(BoardSceneNames::kScene, BuildBoardScene);
        h.Step();
        Find();
    }
    void TearDown() override { Screen::Reset(); }
    void Find() {
        eraser = FindObjectOfType<LineController>(true);
        board = FindObjectOfType<Board>(true);
        task = FindObjectOfType<BoardWipeTaskManager>(true);
        chalk = FindObjectOfType<Brush>(true);
    }
    // Projects a point of the board, at the fixed depth z = -0.05, through the main camera, so
    // that tests give strokes in world units while the harness takes pixels.
    Vector2 ScreenOf(float x, float y) const {
        Vector3 s = Camera::main()->WorldToScreenPoint(Vector3(x, y, -0.05f));
        return {s.x, s.y};
    }
    void Drag(Vector2 from, Vector2 to) {
        testsupport::DragScreen(h, ScreenOf(from.x, from.y), ScreenOf(to.x, to.y), 12);
    }
    Button* ButtonNamed(const char* name) {
        for (Button* b : FindObjectsOfType<Button>(true))
            if (b->gameObject()->name == name) return b;
        return nullptr;
    }
    void Press(const char* name) {
        Button* b = ButtonNamed(name);
        // A fatal failure leaves only this helper; the calling test goes on to its next line.
        ASSERT_NE(b, nullptr) << name;
        testsupport::ClickScreen(h, b->GetComponent<RectTransform>()->ScreenRect().center());
    }

    testsupport::SceneHarness h{1.0f / 60.0f};
    LineController* eraser = nullptr;
    Board* board = nullptr;
    BoardWipeTaskManager* task = nullptr;
    Brush* chalk = nullptr;
};

TEST_F(BoardSceneTest, WipingBothHalvesOfTheBoardShowsTheEndScreen) {
    ASSERT_NE(eraser, nullptr);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(board->segments.size(), static_cast<size_t>(BoardSceneNames::kColumns * BoardSceneNames::kRows));
    EXPECT_FALSE(task->GameOverCanvas->activeSelf());

    Drag({-3.8f, 1.3f}, {3.8f, 1.3f});  // across the upper half
    // One stroke is kept as one line. It covers the upper half only, so the board must not count
    // as wiped yet.
    ASSERT_EQ(eraser->ActiveLines.size(), 1u);
    EXPECT_FALSE(board->IsWiped());
    EXPECT_FALSE(task->GameOverCanvas->activeSelf());

    // Runs from right to left, so the direction of a stroke is varied as well; together with the
    // first line it completes the board.
    Drag({3.8f, -0.7f}, {-3.8f, -0.7f});  // and the lower
    EXPECT_TRUE(board->IsWiped());
    EXPECT_TRUE(task->GameOverCanvas->activeInHierarchy());
    EXPECT_FALSE(eraser->enabled());

    Press("Chalk");
    EXPECT_FALSE(chalk->enabled()) << "the tools rest once the board is clean";

    // Starts the scene over. The step lets the new scene come up, and Find then replaces the
    // pointers to the old objects before they are used again.
    Press("Again");
    h.Step();
    Find();
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->GameOverCanvas->activeSelf());
    EXPECT_TRUE(eraser->enabled());
    EXPECT_TRUE(eraser->ActiveLines.empty());
}

TEST_F(BoardSceneTest, TheChalkWritesTicksAndTakingTheDusterAgainStartsTheWipingOver) {
    // Leaves one line behind, so that the empty list after the switch to chalk shows a real
    // clearing.
    Drag({-3.8f, 1.3f}, {3.8f, 1.3f});
    ASSERT_EQ(eraser->ActiveLines.size(), 1u);

    Press("Chalk");
    EXPECT_TRUE(chalk->enabled());
    EXPECT_FALSE(eraser->enabled());
    EXPECT_TRUE(eraser->ActiveLines.empty()) << "new writing makes the board dirty again";
    // Drawn with the chalk in hand: the stroke has to end up under "Tick 1" and add nothing to the
    // duster's lines.
    Drag({-1.0f, -0.5f}, {1.0f, -0.5f});
    Transform* mark = chalk->transform()->Find("Tick 1");
    ASSERT_NE(mark, nullptr);
    // More than five children show that the mark was built up along the drag and not placed as a
    // single piece.
    EXPECT_GT(mark->childCount(), 5);
    EXPECT_EQ(eraser->ActiveLines.size(), 0u);

    Press("Duster");
    EXPECT_TRUE(eraser->enabled());
    EXPECT_FALSE(chalk->enabled());
    EXPECT_EQ(mark->gameObject()->layer, chalk->gameObject()->layer);
    // Takes the height from the mark's own collider, so the next drag runs straight through the
    // chalk.
    const float markY = mark->GetComponent<MeshCollider>()->bounds().center.y;
    Drag({-1.5f, markY}, {1.5f, markY});  // across the chalk: the duster still reaches the board
    // The list was empty before this drag, so a count of one means the stroke registered with the
    // mark's collider in its path.
    EXPECT_EQ(eraser->ActiveLines.size(), 1u);
}

}  // namespace
