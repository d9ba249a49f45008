/*
 * Each frame reads the door's animator and turns the hinge towards the matching angle at a limited
 * speed.
 */
#include "game/scenes/DoorSwing.h"

#include "game/simulation/TeacherConstants.h"
#include "platform/engine/Time.h"

void DoorSwing::Update() {
    if (!anim || !hinge || !anim->isInitialized()) return;
    // Any state but the open one sends the leaf back to yaw 0.
    const bool open = anim->GetCurrentAnimatorStateInfo(0).IsName(TeacherConstants::ANIM_OPENDOOR);
    const engine::Quaternion goal = engine::Quat::Euler(0, open ? openYawDegrees : 0.0f, 0);
    // At 180 degrees a second, the full 95 degrees take about 0.53 seconds.
    hinge->SetLocalRotation(
        engine::Quat::RotateTowards(hinge->localRotation(), goal, degreesPerSecond * engine::Time::deltaTime()));
}
