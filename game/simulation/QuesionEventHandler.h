#pragma once
// QuesionEventHandler sits on each row of the homework paper and tells the marking dialog which row the
// player tapped, so that the correct and wrong buttons mark that row's tick box.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"

class HomeWorkPaperController;

class QuesionEventHandler : public engine::Component, public engine::IPointerDownHandler {
public:
    int32_t index = 0;  // the row's position in the controller's questionsUI
    engine::Ref<HomeWorkPaperController> hwpc;

    void OnPointerDown(engine::PointerEventData& eventData) override;
};
