#pragma once
// StudentSelection picks a student with the crosshair and the action key (Return). A press on a student
// selects it; a second press on the same student clears the selection, a press on another one moves it.
// The teacher's task ticks ask Pointer() every physics step for the student whose selection was just
// confirmed.
#include "game/simulation/KeyPressLatch.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/LayerMask.h"

class Detectore;
namespace teacherSimulation {
class Student;
}

class StudentSelection : public engine::Component {
public:
    engine::Ref<Detectore> pointer;
    engine::LayerMask layer;
    engine::Ref<engine::GameObject> current;
    engine::Ref<teacherSimulation::Student> currentStudent;  // not written by the selection itself
    engine::Ref<engine::GameObject> selector;                // highlight while the crosshair rests on a student

    // Keeps a press made on a frame without a physics step for the next step's Pointer().
    void Update() override { action_.Sample(); }
    // The student just confirmed with the action key, or null.
    teacherSimulation::Student* Pointer();
    void ShowPointer();
    void HidePointer();

private:
    teacherSimulation::Student* Select(engine::GameObject* hit);
    bool selected = false;
    KeyPressLatch action_{engine::KeyCode::Return};
};
