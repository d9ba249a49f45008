/*
 * Samples input at two rates: Update latches a jump press, while FixedUpdate reads the axes and
 * hands direction, crouch and jump to the motor's Move().
 */
#include "game/world/ThirdPersonUserControl.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"

using namespace engine;

void ThirdPersonUserControl::Start() {
    if (!m_Character) m_Character = GetComponent<ThirdPersonCharacter>();
}

void ThirdPersonUserControl::Update() {
    if (!m_Jump) m_Jump = Input::GetButtonDown(JumpInput);
}

void ThirdPersonUserControl::FixedUpdate() {
    const float h = Input::GetAxisRaw(HorizontalInput);
    const float v = Input::GetAxisRaw(VerticalInput);
    const bool crouch = Input::GetKey(KeyCode::C);
    if (m_Cam) {
        const Vector3 forward = m_Cam->forward();
        // Dropping y before normalising keeps a tilted camera from shortening the forward step: a
        // heading of (0, -0.6, 0.8) becomes (0, 0, 1).
        m_CamForward = Vec::Normalized(Vector3(forward.x, 0.0f, forward.z));
        m_Move = v * m_CamForward + h * m_Cam->right();
    } else {
        m_Move = v * Vec::forward + h * Vec::right;
    }
    if (m_Character) m_Character->Move(m_Move, crouch, m_Jump);
    m_Jump = false;
}
