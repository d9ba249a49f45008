#pragma once
// DoorSwing shows a classroom door's state: its leaf turns on the hinge towards the open angle while the
// door's animator plays "DoorOpen" and back while it plays "DoorClose". Only the picture moves; the Door
// itself switches its collider.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class DoorSwing : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> hinge;
    float openYawDegrees = 95.0f;
    float degreesPerSecond = 180.0f;

    void Update() override;
};
