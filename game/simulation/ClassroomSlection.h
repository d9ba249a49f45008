#pragma once
// ClassroomSlection finds classroom doors with the crosshair (within 2 units), highlights the day's door and
// opens a door on the action key (Return). The teacher's walk tick runs it every physics step; the door it
// opened last tells the quiz which class raises hands.
//
// Every door can be opened this way, not only the day's: the classroom behind it becomes the teacher's.
// The layer mask must hold doors only; something on it without a Door is a scene fault, reported once and
// treated as an empty crosshair.
#include "game/simulation/KeyPressLatch.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/LayerMask.h"

class Detectore;
class Door;
class TeacherSimulationManager;

class ClassroomSlection : public engine::Component {
public:
    static constexpr float kDoorReach = 2.0f;

    engine::Ref<Detectore> pointer;
    engine::LayerMask layer;
    engine::Ref<engine::GameObject> current;
    engine::Ref<Door> currentDoor;  // the door opened last
    engine::Ref<engine::GameObject> selector;
    engine::Ref<TeacherSimulationManager> tsm;

    // Keeps a press made on a frame without a physics step for the next step's Pointer().
    void Update() override { action_.Sample(); }
    void Pointer();

private:
    void Select(engine::GameObject* hit, Door* door);
    bool selected = false;
    bool reportedStray_ = false;
    KeyPressLatch action_{engine::KeyCode::Return};
};
