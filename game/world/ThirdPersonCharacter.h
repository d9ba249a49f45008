#pragma once
// ThirdPersonCharacter is the character motor of every walking character. Seated students use only its
// sitting shape: UpdateCapsuleHeightForSitting gives the collision capsule its seated form and restores the
// standing one.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/CapsuleCollider.h"

class ThirdPersonCharacter : public engine::Component {
public:
    bool m_Sitting = false;

    void Start() override;
    // true: seated capsule (slightly lower, centre halved and moved back); false: the initial capsule.
    void UpdateCapsuleHeightForSitting(bool sit);
    // Extended with the rest of its behaviour by its own component work.

private:
    // The standing capsule is recorded once, on the first tick or on the first sitting change, whichever
    // comes first, so that a student seated before its motor ticked still stands up to the right shape.
    void RecordInitialCapsule();

    engine::Ref<engine::CapsuleCollider> m_Capsule;
    bool hasInitialCapsule_ = false;
    float m_CapsuleHeight = 0.0f;
    engine::Vector3 m_CapsuleCenter{0};
};
