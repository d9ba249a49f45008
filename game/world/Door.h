#pragma once
// Door is a classroom door of the school: opened with the crosshair, it shows its classroom's students and
// lets the teacher in; closed behind the teacher, it completes the class.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class ClassRoom;

class Door : public engine::Component {
public:
    engine::Ref<ClassRoom> classRoom;  // optional: a door may lead nowhere in particular
    engine::Ref<engine::GameObject> entrance;
    engine::Ref<engine::GameObject> exit;
    // Extended with the rest of its behaviour by its own component work.
};
