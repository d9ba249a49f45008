#pragma once
// The on-screen stick: a finger (or the mouse) pressed on its base drags the knob, and the knob's offset
// from the centre, up to the base's radius, becomes the two named axes (right and up positive, -1..1).
// Letting go centres the knob and the axes return to 0.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class OnScreenJoystick : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IInitializePotentialDragHandler,
                         public IDragHandler {
public:
    std::string horizontalAxis = "Joystick Move X";
    std::string verticalAxis = "Joystick Move Y";
    Ref<RectTransform> knob;

    Vector2 value() const { return value_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;
    void OnDisable() override;

private:
    void MoveTo(const Vector2& screen);
    void Publish();
    Vector2 value_{0};
};

}  // namespace engine
