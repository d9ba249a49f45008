/*
 * Reacts when the teacher leaves a trigger volume. With exit set, it closes the door and applies
 * the outside speed. Otherwise it serves the way into class: it swaps itself for target, has the
 * director start the next task, closes the door, plays the greeting and applies the classroom
 * speed.
 */
#include "game/simulation/TargetActivator.h"

#include "game/simulation/Door.h"
#include "game/simulation/SoundType.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/FpCharacterController.h"
#include "kit/gdk/GDK_SFXController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

using OrvikInteractive::RozoVuvOze::GDK_SFXController;

namespace {
// The walking-speed limit goes to the first-person controller on the leaving collider or below it; a
// teacher collider without one simply has no speed to set.
void SetSpeed(engine::Collider& other, float speed) {
    if (auto* controller = other.gameObject()->GetComponentInChildren<FpCharacterController>())
        controller->MaxStableMoveSpeed = speed;
}
}  // namespace

void TargetActivator::Start() {
    Director();
}

TeacherSimulationManager* TargetActivator::Director() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    return tsm.get();
}

void TargetActivator::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(kTeacherTag)) return;
    TeacherSimulationManager* director = Director();
    if (exit) {
        if (door) door->CloseDoor();
        if (director) SetSpeed(other, director->teacherOutsideSpeed);
        return;
    }
    if (target) target->SetActive(true);
    // Switched off before the task starts, so crossing here again starts no further task until
    // something activates this object again.
    gameObject()->SetActive(false);
    if (director) {
        if (director->StartTaskButton) director->StartTaskButton->SetActive(true);
        director->NextTask();
    } else {
        // The rest still runs without a director: the door closes and the greeting plays, but the
        // speed stays as it was.
        engine::Log::Error("TargetActivator: no director to start the task");
    }
    if (door) door->CloseDoor();
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->PlaySingleSFX(SoundType::GoodMorning);
    if (director) SetSpeed(other, director->teacherInsideClassSpeed);
}
