#pragma once
// The inverse-kinematics goals an animator's components set during its IK pass: hand and foot targets with
// their weights and a look-at target. The renderer reads them when it poses the character; they are cleared
// at the start of every IK pass, so a component that stops setting them lets the limbs go back to the clip.
#include <array>

#include "platform/engine/Math.h"

namespace engine {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

struct AvatarIKGoalState {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

struct AnimatorIKGoals {
    std::array<AvatarIKGoalState, 4> goals{};
    Vector3 lookAtPosition{0, 0, 0};
    float lookAtWeight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;

    const AvatarIKGoalState& operator[](AvatarIKGoal goal) const { return goals[static_cast<size_t>(goal)]; }
    AvatarIKGoalState& operator[](AvatarIKGoal goal) { return goals[static_cast<size_t>(goal)]; }
};

}  // namespace engine
