#pragma once
// Base of the widgets the player operates (button, slider, toggle). It follows the pointer over and on the
// widget to give the renderer a visual state, and tints its target graphic by that state. A widget is
// interactable when its own flag and every canvas group above it allow it; a widget that is not still
// catches the pointer (so nothing below reacts) but does nothing.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    // Pushes the state colour into the target graphic (the interface does it before drawing each frame).
    void ApplyTransition();

    void Awake() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace engine
