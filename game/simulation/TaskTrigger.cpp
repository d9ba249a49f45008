/*
 * Finds the director at start, or again on a crossing if it is still unset, and advances the day;
 * without one it logs an error.
 */
#include "game/simulation/TaskTrigger.h"

#include "game/simulation/TeacherSimulationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void TaskTrigger::Start() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
}

void TaskTrigger::OnTriggerExit(engine::Collider& other) {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    if (!tsm) {
        engine::Log::Error("TaskTrigger: no director to advance");
        return;
    }
    tsm->NextTask();
}
