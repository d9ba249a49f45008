/*
 * Forwards a press on a row to its marking dialog, if set.
 */
#include "game/simulation/QuesionEventHandler.h"

#include "game/simulation/HomeWorkPaperController.h"

void QuesionEventHandler::OnPointerDown(engine::PointerEventData&) {
    if (hwpc) hwpc->SetHover(this);
}
