#include "game/simulation/CheatingManager.h"

#include <algorithm>

#include "game/simulation/ClassRoom.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

void CheatingManager::Start() {
    tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    if (timerGo) timerGo->SetActive(false);
}

void CheatingManager::StartTimer() {
    // Extended with the rest of its behaviour by its own component work.
    if (timerGo) timerGo->SetActive(true);
}

void CheatingManager::StartCheat() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    Teacher* teacher = tsm ? tsm->currentTeacher.get() : nullptr;
    if (!teacher) {
        engine::Log::Error("CheatingManager: no teacher to report a cheating attempt to");
        return;
    }
    if (Cheaters.empty()) {
        if (ClassRoom* room = teacher->currentClass.get()) students = room->students;
        Cheaters = students;
    }
    if (Cheaters.empty()) {
        engine::Log::Error("CheatingManager: no students to pick a cheater from");
        return;
    }
    auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Cheaters.size())));
    if (teacherSimulation::Student* cheater = Cheaters[index].get()) cheater->changeState(STUDENTSTATE::Cheating);
    teacher->ChangeState(TEACHERSTATE::Warning);
}

void CheatingManager::RemoveCheater(teacherSimulation::Student* std) {
    auto it = std::find_if(Cheaters.begin(), Cheaters.end(), [std](const auto& s) { return s.get() == std; });
    if (it != Cheaters.end()) Cheaters.erase(it);
}
