#pragma once
// AICharacterControl walks a character to a target point on the navigation mesh and reports its arrival.
// The teacher-selection stage uses it to walk the presented model to its spot and back.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class AICharacterControl : public engine::Component {
public:
    engine::Ref<engine::Transform> target;  // a switch: while set, targetPosition is followed every tick
    engine::Vector3 targetPosition{0};
    engine::Vector3 initialPosition{0};
    engine::Quaternion initialRotation{1, 0, 0, 0};
    bool backToOriginalRotation = false;
    bool Moving = false;
    bool hasreached = false;

    void SetTarget(engine::Transform* newTarget) { target = newTarget; }
    // Walk to `position`; the arrival flag is cleared at once.
    void SetTarget(const engine::Vector3& position);
    // Walk back to the spawn point plus `position`; the arrival flag is left as it is.
    void SetTargetFromInitialPosition(const engine::Vector3& position, bool initialRotation);
    bool HasReachedAtDistination() const { return hasreached; }
    void SetHasReachedAtDistination(bool reached) { hasreached = reached; }

    void Start() override;
    // Extended with the rest of its behaviour by its own component work.
};
