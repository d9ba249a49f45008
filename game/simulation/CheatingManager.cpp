/*
 * Carries an exam from its clock to its payout. StartTimer shows and starts the clock; meanwhile
 * StartCheat draws students from the pool and RemoveCheater takes them out. The clock's completion
 * event opens the result dialog and stops time, and HideRemarksDialog pays the share, lets time
 * run and moves the director on. Both dialog steps read the counts afresh from the director's
 * current teacher, so that teacher must stay in place until the dialog closes.
 */
#include "game/simulation/CheatingManager.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "game/simulation/ClassRoom.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/simulation/Timer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

void CheatingManager::OnEnable() {
    Subscribe();
}

void CheatingManager::OnDisable() {
    timerHook_.Drop(&Timer::onCounterComplete, this, &CheatingManager::OnTimerComplete);
}

void CheatingManager::Subscribe() {
    timerHook_.Follow(timer.get(), &Timer::onCounterComplete, this, &CheatingManager::OnTimerComplete);
}

void CheatingManager::Start() {
    tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    Subscribe();
    if (timerGo) timerGo->SetActive(false);
}

// Searches again while the reference is empty, so calls made before Start also work. The result
// can still be null, and callers check it.
TeacherSimulationManager* CheatingManager::Director() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    return tsm.get();
}

void CheatingManager::StartTimer() {
    Subscribe();
    // Shown first: the clock may live inside its own display, and a hidden object cannot run the countdown.
    if (timerGo) timerGo->SetActive(true);
    if (timer) {
        timer->StartCounter();
    } else {
        engine::Log::Error("CheatingManager: no exam clock to start");
    }
}

void CheatingManager::StartCheat() {
    TeacherSimulationManager* director = Director();
    Teacher* teacher = director ? director->currentTeacher.get() : nullptr;
    if (!teacher) {
        engine::Log::Error("CheatingManager: no teacher to report a cheating attempt to");
        return;
    }
    // Dead references go first: a pool holding only those would not look empty, so it would not be
    // refilled, and the pick below could land on one.
    std::erase_if(Cheaters, [](const engine::Ref<teacherSimulation::Student>& s) { return !s; });
    if (Cheaters.empty()) {
        // If the teacher has no current class, the previous student list is kept and refills the
        // pool.
        if (ClassRoom* room = teacher->currentClass.get()) students = room->students;
        Cheaters.clear();
        for (auto& s : students)
            if (s) Cheaters.push_back(s);
    }
    if (Cheaters.empty()) {
        engine::Log::Error("CheatingManager: no students to pick a cheater from");
        return;
    }
    // Relies on the upper bound being excluded: 4 students give an index from 0 to 3. The chosen
    // student stays in the pool until RemoveCheater is called.
    auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Cheaters.size())));
    Cheaters[index]->changeState(STUDENTSTATE::Cheating);
    teacher->ChangeState(TEACHERSTATE::Warning);
}

void CheatingManager::RemoveCheater(teacherSimulation::Student* std) {
    // A student who is not in the pool is ignored.
    auto it = std::find_if(Cheaters.begin(), Cheaters.end(), [std](const auto& s) { return s.get() == std; });
    if (it != Cheaters.end()) Cheaters.erase(it);
}

void CheatingManager::OnTimerComplete() {
    ShowRemarksDialog();
}

std::string CheatingManager::ResultText(int caught, int cheated) {
    return kResultPrefix + std::to_string(caught) + kResultMiddle + std::to_string(caught + cheated) + kResultSuffix;
}

float CheatingManager::Share(int caught, int cheated) {
    const int attempts = caught + cheated;
    if (attempts == 0) return std::numeric_limits<float>::quiet_NaN();
    // 3 caught and 1 who got away give 0.75; without the casts, integer division would give 0.
    return static_cast<float>(caught) / static_cast<float>(attempts);
}

void CheatingManager::ShowRemarksDialog() {
    TeacherSimulationManager* director = Director();
    Teacher* teacher = director ? director->currentTeacher.get() : nullptr;
    const int caught = teacher ? teacher->cheaterCaught : 0;
    const int cheated = teacher ? teacher->cheaterCheated : 0;
    if (remarksText) remarksText->text = ResultText(caught, cheated);
    if (remarksDialog) remarksDialog->SetActive(true);
    // Time stays stopped until HideRemarksDialog sets the scale back to 1.
    engine::Time::SetTimeScale(0.0f);
}

void CheatingManager::HideRemarksDialog() {
    if (remarksDialog) remarksDialog->SetActive(false);
    TeacherSimulationManager* director = Director();
    Teacher* teacher = director ? director->currentTeacher.get() : nullptr;
    const int caught = teacher ? teacher->cheaterCaught : 0;
    const int cheated = teacher ? teacher->cheaterCheated : 0;
    const float share = Share(caught, cheated);

    engine::Log::Info(std::to_string(cheated) + " " + std::to_string(caught));
    std::ostringstream line;
    line << kShareLogPrefix << share;
    engine::Log::Info(line.str());

    if (director) {
        director->TaskComplete(share);
    } else {
        engine::Log::Error("CheatingManager: no director to pay the exam result");
    }
    // Outside the director checks, so the game resumes even when nobody can pay. It comes before
    // PlayButtonClicked, which therefore runs with time moving again.
    engine::Time::SetTimeScale(1.0f);
    if (director) director->PlayButtonClicked();
}
