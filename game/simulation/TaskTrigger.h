#pragma once
// TaskTrigger is a stage-boundary volume of the travel route: whatever leaves it moves the day to its next
// stage. Place it where only the travelling player passes.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class TeacherSimulationManager;

class TaskTrigger : public engine::Component {
public:
    engine::Ref<TeacherSimulationManager> tsm;

    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;
};
