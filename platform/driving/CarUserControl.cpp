/*
 * Each physics step turns two joystick axes into one Move call.
 */
#include "platform/driving/CarUserControl.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"

namespace engine {

void CarUserControl::Awake() {
    if (!m_Car) m_Car = GetComponent<CarController>();
}

void CarUserControl::FixedUpdate() {
    if (!m_Car) return;
    const float h = Input::GetAxisRaw(HorizontalInput);
    const float v = Input::GetAxisRaw(VerticalInput);
    // One signed axis feeds two pedals: v = -0.6 gives accel 0 and footbrake 0.6.
    m_Car->Move(h, std::max(v, 0.0f), std::max(-v, 0.0f), 0.0f);
}

void CarUserControl::OnDisable() {
    // Move's inputs are held, so the last ones must be zeroed here.
    if (m_Car) m_Car->Move(0, 0, 0, 0);
}

}  // namespace engine
