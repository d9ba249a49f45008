// The busiest gameplay frame: an exam in the largest classroom (Class 4D, 24 students) with the corridor
// crowd walking, simulation and physics together. Each iteration is one Engine::Frame() on a fixed 0.02 s
// step (one physics step per frame); the per-frame median and tail are reported as counters, because a
// single slow frame is what the player notices and the mean hides it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/scenes/SchoolSceneBuilder.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/Door.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/FpCharacterController.h"
#include "kit/gdk/SaveData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using namespace engine;

constexpr float kFrameSeconds = 0.02f;

void BM_BusiestFrame_ExamIn4D(benchmark::State& state) {
    // The navigation-mesh cache and saves go to a throw-away data folder, never the player's.
    testsupport::ScratchDataFolder data{"classday-bench"};
    {
        testsupport::SceneHarness h{kFrameSeconds, 11};
        Random::InitState(11);
        SchoolScene school;
        SchoolSceneOptions options;
        options.startDay = false;
        options.audio = false;
        h.LoadScene(SchoolSceneBuilder::kSceneName, [&](Scene&) { school = SchoolSceneBuilder::Build(options); });
        h.Step();

        // Straight to the exam in the largest classroom, as the scenario tests arrange it.
        TeacherSimulationManager* d = school.director;
        const auto largest = std::max_element(
            school.classrooms.begin(), school.classrooms.end(),
            [](const SchoolClassroom& a, const SchoolClassroom& b) { return a.students.size() < b.students.size(); });
        SchoolClassroom& room = *largest;
        d->debug = true;
        d->currentTask = TASKTYPE::EXAM;
        d->ChangeState(SIMULATIONSTATE::GOTOCLASS);
        d->currentClass = Ref<ClassRoom>(room.room);
        if (d->currentTeacher) d->currentTeacher->currentPath = room.room->path;
        room.door->OpenDoor();
        Transform* body = school.teacherBody->transform();
        body->SetPosition(room.doorPosition + room.intoRoom * 3.0f);
        room.door->CloseDoor();
        h.Step(2);
        d->ChangeState(SIMULATIONSTATE::TASK);
        d->StartExam();
        // The crowd keeps walking the corridor while the exam runs: the heaviest mix the game can show.
        school.strangers->SetActive(true);
        h.StepSeconds(2.0);

        std::vector<double> frames;
        frames.reserve(1 << 16);
        for (auto _ : state) {
            h.clock().Advance(kFrameSeconds);
            const auto start = std::chrono::steady_clock::now();
            h.engine().Frame();
            const auto end = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        std::sort(frames.begin(), frames.end());
        auto at = [&](double q) { return frames.empty() ? 0.0 : frames[static_cast<size_t>(q * (frames.size() - 1))]; };
        state.counters["median_us"] = at(0.5);
        state.counters["p90_us"] = at(0.9);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = frames.empty() ? 0.0 : frames.back();
        state.counters["students"] = static_cast<double>(room.students.size());
        state.counters["crowd"] = static_cast<double>(school.crowd.size());
        state.SetLabel(room.room->gameObject()->name);
    }
}
BENCHMARK(BM_BusiestFrame_ExamIn4D)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
