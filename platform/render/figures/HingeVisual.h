#pragma once
// Swings a door leaf (or a lid, a gate) about its hinge as its Animator plays the open and close states.
// The animator only knows state names and times; this component turns "DoorOpen" at normalized time t into
// the leaf turned from where it was towards `openAngle` about the hinge object's up axis, and "DoorClose"
// back to shut, eased at both ends. In any other state the leaf keeps its last angle.
#include <string>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class HingeVisual : public Component {
public:
    Ref<Transform> leaf;      // what turns; this object when unset
    Ref<Animator> animator;   // this object's, else its parent's, when unset
    float openAngle = 90.0f;  // degrees about the leaf's local up axis; negative swings the other way
    std::string openState = "DoorOpen";
    std::string closeState = "DoorClose";

    float angle() const { return angle_; }

    void Start() override;
    void LateUpdate() override;

private:
    // Whether `current` (layer 0's state) is `wanted`, by state name or full path.
    bool InState(const std::string& current, const std::string& wanted) const;

    Quaternion closedRotation_{1, 0, 0, 0};
    bool started_ = false;
    float angle_ = 0, fromAngle_ = 0;
    std::string lastState_;
    float lastTime_ = 0;
};

}  // namespace engine
