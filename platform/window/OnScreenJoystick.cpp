/*
 * Presses and drags go through MoveTo, which turns a screen position into a value within the unit
 * circle; Publish sends it to the axes and places the knob. Release and disabling publish zero, so
 * no axis stays deflected.
 */
#include "platform/window/OnScreenJoystick.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"

namespace engine {

void OnScreenJoystick::MoveTo(const Vector2& screen) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    // At least 1, so a base without size causes no division by zero.
    const float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
    Vector2 v = (screen - r.center()) / radius;
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    value_ = v;
    Publish();
}

void OnScreenJoystick::Publish() {
    Input::SetVirtualAxis(horizontalAxis, value_.x);
    Input::SetVirtualAxis(verticalAxis, value_.y);
    if (RectTransform* k = knob.get()) {
        auto* rt = GetComponent<RectTransform>();
        // The local size is used here, not the screen size, because the knob is placed in its
        // parent's units.
        const float radius = rt ? std::min(rt->rect().width, rt->rect().height) * 0.5f : 0.0f;
        k->SetAnchoredPosition(value_ * radius);
    }
}

void OnScreenJoystick::OnPointerDown(PointerEventData& e) {
    MoveTo(e.position);
}
void OnScreenJoystick::OnDrag(PointerEventData& e) {
    MoveTo(e.position);
}
void OnScreenJoystick::OnPointerUp(PointerEventData&) {
    value_ = Vector2(0);
    Publish();
}
void OnScreenJoystick::OnDisable() {
    value_ = Vector2(0);
    Publish();
}

}  // namespace engine
