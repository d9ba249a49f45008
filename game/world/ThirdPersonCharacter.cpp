#include "game/world/ThirdPersonCharacter.h"

void ThirdPersonCharacter::Start() {
    RecordInitialCapsule();
}

void ThirdPersonCharacter::RecordInitialCapsule() {
    if (hasInitialCapsule_) return;
    if (!m_Capsule) m_Capsule = GetComponent<engine::CapsuleCollider>();
    if (!m_Capsule) return;
    m_CapsuleHeight = m_Capsule->height;
    m_CapsuleCenter = m_Capsule->center;
    hasInitialCapsule_ = true;
}

void ThirdPersonCharacter::UpdateCapsuleHeightForSitting(bool sit) {
    RecordInitialCapsule();
    if (!m_Capsule) return;
    if (sit) {
        if (m_Sitting) return;
        m_Capsule->height = m_Capsule->height / 1.01f;
        engine::Vector3 center = m_Capsule->center / 2.0f;
        center.z = -0.24f;
        m_Capsule->center = center;
        m_Sitting = true;
    } else {
        m_Capsule->height = m_CapsuleHeight;
        m_Capsule->center = m_CapsuleCenter;
        m_Sitting = false;
    }
}
