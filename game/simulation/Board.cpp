/*
 * Listens to the eraser's stroke event and tests the whole board again after each stroke.
 * Subscribe keeps subscribed_ equal to the eraser it is attached to, so it can be called
 * repeatedly without attaching twice.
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
    if (subscribed_.get() == eraser.get()) return;
    if (LineController* old = subscribed_.get()) old->onDrawLineSingle.Remove(this, &Board::DrawLine);
    subscribed_.reset();
    if (eraser) {
        eraser->onDrawLineSingle.Add(this, &Board::DrawLine);
        subscribed_ = eraser;
    }
}

void Board::OnDisable() {
    if (LineController* e = subscribed_.get()) e->onDrawLineSingle.Remove(this, &Board::DrawLine);
    // Without this reset, Subscribe would take an unchanged eraser for already attached, and a
    // board enabled again would hear no strokes.
    subscribed_.reset();
}

bool Board::IsWiped() const {
    if (!eraser) return false;
    const auto& strokes = eraser->ActiveLines;
    // One stroke may cover several segments. With an eraser but no segments the result is true, so
    // the first stroke ends the task.
    return std::all_of(segments.begin(), segments.end(), [&](const engine::Ref<engine::Collider>& segment) {
        if (!segment) return true;  // a removed segment has nothing left to wipe
        const engine::Bounds box = segment->bounds();
        return std::any_of(strokes.begin(), strokes.end(), [&](const engine::Ref<engine::MeshCollider>& stroke) {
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
