#pragma once
// TeacherSelector runs the teacher-selection stage: it walks the presented teacher model to the
// presentation spot, sends the previous one back, keeps the browse buttons inside the model list and tells
// the director which model is chosen. Each teacher model also carries one for its price and purchase data.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class AICharacterControl;
class TeacherSimulationManager;

class TeacherSelector : public engine::Component {
public:
    float price = 0.0f;
    bool isSelected = false;
    bool isPurchase = false;
    engine::Ref<engine::GameObject> NextButton;
    engine::Ref<engine::GameObject> PrevButton;
    std::vector<engine::Ref<AICharacterControl>> teachers;
    engine::Ref<engine::Transform> target;
    engine::Ref<AICharacterControl> selectedTeacher;
    engine::Ref<TeacherSimulationManager> tsm;

    // Presents the model at the current index; called by the director 1 second into the stage.
    void SelectTeacher();
    // The browse buttons. They are hidden at the ends of the list, which keeps the index inside it.
    void NextButtonClicked();
    void PrevButtonCliced();

private:
    int32_t currentIndex = 0;
    engine::Vector3 initialPosition{0};
};
