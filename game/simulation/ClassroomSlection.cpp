/*
 * Each Pointer() pass casts first, then updates the highlight, and only then consumes a latched
 * press, so the highlight follows the aim without any press. A press goes to Select() or clears
 * the selection.
 */
#include "game/simulation/ClassroomSlection.h"

#include "game/simulation/Detectore.h"
#include "game/simulation/Door.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void ClassroomSlection::Pointer() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();

    engine::GameObject* hit = pointer ? pointer->Detect(layer, kDoorReach) : nullptr;
    Door* door = hit ? hit->GetComponent<Door>() : nullptr;
    if (hit && !door) {
        if (!reportedStray_) {
            reportedStray_ = true;
            engine::Log::Error("ClassroomSlection: " + hit->name + " is on the door layer but is no Door");
        }
        // Keeps hit and door null together, so Select() can use its door unchecked.
        hit = nullptr;
    }

    const bool daysDoor = door && door->classRoom && tsm && door->classRoom.get() == tsm->currentClass.get();
    if (selector) selector->SetActive(daysDoor);

    if (!action_.Take()) return;
    if (hit && !selected) {
        Select(hit, door);
    } else if (current) {
        // A press on another door switches to it; on the same door or on nothing it only
        // deselects, and currentDoor stays.
        if (hit && hit != current.get()) {
            Select(hit, door);
        } else {
            selected = false;
            current = nullptr;
        }
    }
}

void ClassroomSlection::Select(engine::GameObject* hit, Door* door) {
    current = hit;
    if (tsm) tsm->PlayButtonClicked();
    selected = true;
    currentDoor = door;
    door->OpenDoor();
}
