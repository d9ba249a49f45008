#pragma once
// A push button: onClick runs when the pointer is pressed and released over it while it is interactable.
// Listeners are added by screens (AddListener(owner, &Screen::Member) or AddListener(owner, id, lambda)).
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
