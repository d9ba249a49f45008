#include "game/simulation/TeacherContainer.h"

#include "game/simulation/TeacherSimulationManager.h"

void TeacherContainer::ShowTeacher() {
    for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(false);
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    if (!tsm) return;
    const int index = tsm->currentIndex;
    if (index >= 0 && index < transform()->childCount()) transform()->GetChild(index)->gameObject()->SetActive(true);
    // Extended with the rest of its behaviour by its own component work.
}
