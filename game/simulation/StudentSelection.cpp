/*
 * Joins what the crosshair detector hits with the latched key press, keeping the last choice in
 * `selected` and `current` between calls so that one press yields one student.
 */
#include "game/simulation/StudentSelection.h"

#include "game/simulation/Detectore.h"
#include "game/simulation/Student.h"

void StudentSelection::ShowPointer() {
    if (pointer) pointer->gameObject()->SetActive(true);
}

void StudentSelection::HidePointer() {
    if (selector) selector->SetActive(false);
    if (pointer) pointer->gameObject()->SetActive(false);
}

teacherSimulation::Student* StudentSelection::Select(engine::GameObject* hit) {
    selected = true;
    current = hit;
    return hit->GetComponent<teacherSimulation::Student>();
}

teacherSimulation::Student* StudentSelection::Pointer() {
    ShowPointer();
    engine::GameObject* hit = pointer ? pointer->Detect(layer) : nullptr;
    if (selector) selector->SetActive(hit != nullptr);

    const bool pressed = action_.Take();
    if (pressed && hit && !selected) return Select(hit);
    // A press with the crosshair on nothing also comes here and clears the selection, because only
    // a different hit reselects.
    if (pressed && current) {
        if (hit && hit != current.get()) return Select(hit);
        selected = false;
        current = nullptr;
    }
    return nullptr;
}
