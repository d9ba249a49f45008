#pragma once
// KeepApart keeps a few walking characters out of each other, the way bodies that see each other would: after
// the navigation agents have moved them for the frame, a walker that came closer than `clearanceMeters` to
// another one is put back by as much as it came in, and moved as far again to its own right. A walker heading
// into another one therefore slides round it, two walking into each other pass on their right, and one that
// stands still (arrived, or waiting) is never pushed. The teacher-selection stage uses it for its models,
// whose walks to the presentation spot, to the camera and back to their places cross.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class AICharacterControl;

class KeepApart : public engine::Component {
public:
    float clearanceMeters = 0.9f;
    // Metres to its right per metre a walker is pushed back: enough to leave a head-on meeting at once.
    float sidestep = 1.0f;
    std::vector<engine::Ref<AICharacterControl>> walkers;

    void LateUpdate() override;
};
