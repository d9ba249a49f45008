#include "game/world/AICharacterControl.h"

void AICharacterControl::Start() {
    initialPosition = transform()->position();
    targetPosition = initialPosition;
    initialRotation = transform()->rotation();
    // Extended with the rest of its behaviour by its own component work.
}

void AICharacterControl::SetTarget(const engine::Vector3& position) {
    targetPosition = position;
    hasreached = false;
}

void AICharacterControl::SetTargetFromInitialPosition(const engine::Vector3& position, bool initialRotationFlag) {
    targetPosition = initialPosition + position;
    backToOriginalRotation = initialRotationFlag;
}
