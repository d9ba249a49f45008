#pragma once
// NavArrow is the on-screen arrow that guides the teacher along the path to the day's classroom: every frame
// it turns about the vertical axis to face its target, taken at the arrow's own height.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class NavArrow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;

    void SetTarget(engine::Transform* newTarget) { target = newTarget; }

    void Update() override;
};
