#pragma once
// TargetActivator is a volume on one side of a classroom door, reacting when the teacher (tag "Teacher")
// leaves it. The entering-side volume, left on the classroom side, brings the day to its task: it shows
// its target and the start-task prompt, advances the director, closes the door behind the teacher, has the
// class say good morning and slows the walk to classroom pace. The leaving-side volume closes the door and
// gives the walk its corridor pace back.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class Door;
class TeacherSimulationManager;

class TargetActivator : public engine::Component {
public:
    static constexpr const char* kTeacherTag = "Teacher";

    engine::Ref<Door> door;
    engine::Ref<engine::GameObject> target;
    bool exit = false;  // the leaving-side volume
    engine::Ref<TeacherSimulationManager> tsm;

    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    TeacherSimulationManager* Director();
};
