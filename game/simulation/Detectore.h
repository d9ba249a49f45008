#pragma once
// Detectore is the crosshair: a ray from the main camera through the crosshair into the scene, filtered by
// layer. Every pointer selection (students, classroom doors, teacher models) goes through it. The crosshair
// image turns red while it rests on something that qualifies and green otherwise.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Image.h"

class Detectore : public engine::Component {
public:
    float MaxDist = 50.0f;
    static constexpr float kForgivingRadius = 0.12f;  // units around the aim that still count as a hit
    engine::Ref<engine::Image> pointer;
    engine::Ref<engine::GameObject> PointerAtGO;

    void Start() override;
    // Through the screen centre, as far as MaxDist.
    engine::GameObject* Detect(engine::LayerMask layer);
    // Through the crosshair's own screen position, as far as `dis`.
    engine::GameObject* Detect(engine::LayerMask layer, float dis);

private:
    void MeasurePointer();
    engine::GameObject* Cast(const engine::Vector2& screenPoint, engine::LayerMask layer, float reach);

    engine::Vector2 pointerPosition{0};
    bool hasPointerPosition_ = false;
};
