#pragma once
// poses gives an idle character its standing pose: the animator's integer "pose" selects one of the pose
// animations. A pose outside 1..12 on the scene object is replaced by a random one from 1 to 11.
#include "platform/engine/Component.h"

class poses : public engine::Component {
public:
    static constexpr const char* kPoseParameter = "pose";
    static constexpr int kMaxPose = 12;

    int pose = 0;

    void Start() override;
};
