#pragma once
// ClassroomSlection finds classroom doors with the crosshair (within 2 units), highlights the day's door and
// opens a door on the action key. The teacher's walk tick runs it every physics step; the door it opened
// last tells the quiz which class raises hands.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/LayerMask.h"

class Detectore;
class Door;
class TeacherSimulationManager;

class ClassroomSlection : public engine::Component {
public:
    engine::Ref<Detectore> pointer;
    engine::LayerMask layer;
    engine::Ref<engine::GameObject> current;
    engine::Ref<Door> currentDoor;  // the door opened last
    engine::Ref<engine::GameObject> selector;
    engine::Ref<TeacherSimulationManager> tsm;

    void Pointer();
    // Extended with the rest of its behaviour by its own component work.
};
