#pragma once
// Door is a classroom door of the school. Opened with the crosshair, it shows its classroom's students,
// steps out of the way (its collider is off while it stands open), arms the entrance volume behind it,
// plays its sound and sends the wandering strangers away; closed behind the teacher, it completes the class
// and blocks the doorway again. Its animator plays the "DoorOpen" and "DoorClose" states.
//
// A door may lead nowhere in particular (no classRoom): it still opens, plays and hides the strangers.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

class ClassRoom;
class TeacherSimulationManager;

class Door : public engine::Component {
public:
    engine::Ref<ClassRoom> classRoom;  // optional
    engine::Ref<engine::GameObject> entrance;
    engine::Ref<engine::GameObject> exit;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Collider> col;  // the door's own collider, taken on the first tick
    engine::Ref<TeacherSimulationManager> tsm;

    void OpenDoor();
    void CloseDoor();

    void Start() override;

private:
    TeacherSimulationManager* Director();
    engine::Collider* OwnCollider();
};
