/*
 * Makes exactly one travel model visible, using the index that the selection stage left in the
 * director. All models are hidden before anything is checked, so a missing director or a bad index
 * leaves none showing and the camera target unchanged.
 */
#include "game/simulation/TeacherContainer.h"

#include <string>

#include "game/simulation/TeacherSimulationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void TeacherContainer::ShowTeacher() {
    for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(false);
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    if (!tsm) {
        engine::Log::Error("TeacherContainer: no director to tell which teacher travels");
        return;
    }
    const int index = tsm->currentIndex;
    // Child order is the lookup key: with three children, 0 to 2 are valid and 3 is logged and
    // refused.
    if (index < 0 || index >= transform()->childCount()) {
        engine::Log::Error("TeacherContainer: no travel model at index " + std::to_string(index));
        return;
    }
    engine::Transform* chosen = transform()->GetChild(index);
    chosen->gameObject()->SetActive(true);
    if (cam) cam->SetFollowTransform(chosen);
}
