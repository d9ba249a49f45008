/*
 * Listens for the eraser's strokes while enabled and, after each one, compares the boxes of all
 * segments with those of the strokes drawn so far; when none is left untouched, it has the scene's
 * task manager end the task.
 */
#include "game/simulation/Board.h"

#include <algorithm>

#include "game/simulation/BoardWipeTaskManager.h"
#include "game/simulation/LineController.h"
#include "platform/engine/Log.h"

void Board::OnEnable() {
    Subscribe();
}

// A scene builder may hand over the eraser after the board was enabled: Start follows the field.
void Board::Start() {
    Subscribe();
}

void Board::Subscribe() {
    eraserHook_.Follow(eraser.get(), &LineController::onDrawLineSingle, this, &Board::DrawLine);
}

void Board::OnDisable() {
    eraserHook_.Drop(&LineController::onDrawLineSingle, this, &Board::DrawLine);
}

bool Board::IsWiped() const {
    // Without an eraser nothing counts as wiped, whereas an empty segment list does, since all_of
    // holds for no elements.
    if (!eraser) return false;
    const auto& strokes = eraser->ActiveLines;
    return std::all_of(segments.begin(), segments.end(), [&](const engine::Ref<engine::Collider>& segment) {
        if (!segment) return true;  // a removed segment has nothing left to wipe
        const engine::Bounds box = segment->bounds();
        return std::any_of(strokes.begin(), strokes.end(), [&](const engine::Ref<engine::MeshCollider>& stroke) {
            // Overlapping boxes are enough: a slanted stroke's box can reach a segment that the
            // stroke itself passes by.
            return stroke && stroke->bounds().Intersects(box);
        });
    });
}

void Board::DrawLine(int) {
    if (!IsWiped()) return;
    if (BoardWipeTaskManager* task = engine::FindObjectOfType<BoardWipeTaskManager>()) {
        task->ShowGameOver();
    } else {
        engine::Log::Warning("Board: wiped, but no BoardWipeTaskManager in the scene to end the task");
    }
}
