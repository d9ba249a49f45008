/*
 * Moves the choice along the model list and turns each new index into a presentation. Both browse
 * handlers check the bounds, change the index and then go through SelectTeacher, which moves the
 * models, refreshes the buttons and writes the index to the director. The travel view later reads
 * that number, so the list here and the travel models must be in the same order.
 */
#include "game/simulation/TeacherSelector.h"

#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/AICharacterControl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void TeacherSelector::SelectTeacher() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= teachers.size() || !teachers[currentIndex]) {
        engine::Log::Error("TeacherSelector: no teacher model at index " + std::to_string(currentIndex));
        return;
    }
    AICharacterControl* presented = teachers[currentIndex].get();
    if (target) presented->SetTarget(target->position());
    // The previous model has to be sent off before selectedTeacher is overwritten below, as that
    // field is the only record of who stood there.
    if (selectedTeacher) selectedTeacher->SetTargetFromInitialPosition(initialPosition, true);
    selectedTeacher = presented;
    if (PrevButton) PrevButton->SetActive(currentIndex != 0);
    if (NextButton) NextButton->SetActive(static_cast<size_t>(currentIndex) + 1 != teachers.size());
    if (tsm) tsm->currentIndex = currentIndex;
}

void TeacherSelector::NextButtonClicked() {
    // The hidden button normally prevents this; a stray call must not leave the list.
    if (static_cast<size_t>(currentIndex) + 1 >= teachers.size()) {
        engine::Log::Warning("TeacherSelector: already at the last teacher model");
        return;
    }
    currentIndex += 1;
    // SelectTeacher sets the buttons again, but it returns early on an empty list entry; setting
    // them here keeps them right at the last index even then.
    if (static_cast<size_t>(currentIndex) + 1 >= teachers.size()) {
        if (NextButton) NextButton->SetActive(false);
        if (PrevButton) PrevButton->SetActive(true);
    }
    SelectTeacher();
}

void TeacherSelector::PrevButtonCliced() {
    if (currentIndex <= 0) {
        engine::Log::Warning("TeacherSelector: already at the first teacher model");
        return;
    }
    currentIndex -= 1;
    SelectTeacher();
}
