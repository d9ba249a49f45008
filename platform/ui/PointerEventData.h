#pragma once
// What the event system knows about one pointer (the mouse, or one finger) and hands to the pointer
// handlers: where it is, what it is over, what it pressed and what it drags.
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Graphic;
class Canvas;

// One widget under a screen point. Lists of results put the top-most first.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    int depth = 0;  // position in its canvas's drawing order
    Vector3 worldPosition{0};
    Vector2 screenPosition{0};
    float distance = 0;
    bool isValid() const { return gameObject.get() != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

class PointerEventData {
public:
    int pointerId = -1;  // -1 for the mouse, the finger id for touches
    PointerButton button = PointerButton::Left;
    Vector2 position{0};
    Vector2 delta{0};
    Vector2 pressPosition{0};
    int clickCount = 0;
    double clickTime = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a handler clears it in OnInitializePotentialDrag to drag at once
    bool dragging = false;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the object the pointer is over
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object under the pointer at the press
    Ref<GameObject> pointerDrag;      // the drag handler of the press
    Ref<GameObject> lastPress;
    std::vector<Ref<GameObject>> hovered;  // pointerEnter and its ancestors that received Enter

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine
