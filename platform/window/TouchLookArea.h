#pragma once
// The part of the screen a finger drags to look around: each frame's drag distance becomes "Mouse X" and
// "Mouse Y" for exactly one input sample, scaled like mouse motion, so touch and mouse turn the camera
// alike. It lies under the other on-screen controls and under the game's own interface.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class TouchLookArea : public Component, public IInitializePotentialDragHandler, public IDragHandler {
public:
    float axisPerPixel = 0.1f;

    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    Vector2 pending_{0};
    bool published_ = false;
};

}  // namespace engine
