#pragma once
// Board judges the board-wiping task: the board's surface is covered by segment colliders, and after every
// eraser stroke it checks whether each segment is touched by at least one stroke, comparing bounding boxes.
// Once all are, it ends the task through the scene's BoardWipeTaskManager.
#include <vector>

#include "game/simulation/FieldHook.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

class LineController;

class Board : public engine::Component {
public:
    engine::Ref<LineController> eraser;
    std::vector<engine::Ref<engine::Collider>> segments;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    // The eraser's per-stroke report.
    void DrawLine(int count);
    // Every segment's box overlaps the box of at least one finished stroke.
    bool IsWiped() const;

private:
    void Subscribe();
    FieldHook<LineController> eraserHook_;
};
