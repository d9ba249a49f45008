#pragma once
// CharSlectionController lets the player pick a teacher model on the selection stage by pointing the
// crosshair at it and pressing the action key (Return): the chosen model steps up to 2 units in front of the
// camera and its price and purchase data are copied here. Pressing again sends the model back to its place
// and either chooses the model now under the crosshair or clears the choice. It polls every frame on its own.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/LayerMask.h"

class Detectore;
class TeacherSelector;
class AICharacterControl;

class CharSlectionController : public engine::Component {
public:
    static constexpr float kStepUpDistance = 2.0f;  // in front of the camera

    engine::Ref<Detectore> detector;
    engine::Ref<engine::GameObject> current;  // the model chosen by pointing
    engine::LayerMask layer;                  // the teacher models
    float price = 0.0f;
    bool IsPurchased = false;
    bool IsSelected = false;

    void Update() override;

private:
    void Choose(engine::GameObject* model);
    static AICharacterControl* Walker(engine::GameObject* model);

    engine::Ref<TeacherSelector> currentTeacherSelecter;
    bool selected = false;
};
