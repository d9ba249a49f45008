#include "platform/window/TouchLookArea.h"

#include "platform/input/Input.h"

namespace engine {

void TouchLookArea::OnDrag(PointerEventData& e) {
    pending_ += e.delta;
}

void TouchLookArea::Update() {
    // Virtual axes join the next sample: publish this frame's drag once, then clear it.
    if (pending_ != Vector2(0) || published_) {
        Input::SetVirtualAxis("Mouse X", pending_.x * axisPerPixel);
        Input::SetVirtualAxis("Mouse Y", pending_.y * axisPerPixel);
        published_ = pending_ != Vector2(0);
        pending_ = Vector2(0);
    }
}

void TouchLookArea::OnDisable() {
    pending_ = Vector2(0);
    Input::SetVirtualAxis("Mouse X", 0);
    Input::SetVirtualAxis("Mouse Y", 0);
    published_ = false;
}

}  // namespace engine
