#pragma once
// BoardWipeTaskManager ends the board-wiping task: it keeps the end screen hidden until the board reports
// itself wiped, then shows it and switches the eraser off so nothing more is drawn.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class LineController;

class BoardWipeTaskManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> GameOverCanvas;
    engine::Ref<LineController> eraser;

    void Start() override;
    void ShowGameOver();

    bool over() const { return over_; }

private:
    bool over_ = false;
};
