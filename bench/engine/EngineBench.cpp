// Costs of the component runtime: ticking many components, starting and resuming routines, raising events.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

using namespace engine;

namespace {
// Counts in both callbacks, so a frame that holds one physics step adds 2 to n.
class Ticker : public Component {
public:
    int n = 0;
    void Update() override { ++n; }
    void FixedUpdate() override { ++n; }
};

class Waiter : public Component {
public:
    Routine Loop() {
        // Never finishes, so a routine started once is there to be resumed in every later frame.
        for (;;) co_await NextFrame{};
    }
    // Finishes at its first resume, so each pass of the benchmark has to start a new batch.
    Routine Once() { co_await NextFrame{}; }
};

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig c;
    // Virtual time moves only through Advance, so the work in a frame does not depend on how fast
    // the machine runs.
    c.clock = std::make_unique<VirtualClock>();
    return std::make_unique<Engine>(std::move(c));
}
}  // namespace

// One frame with one physics step and 10,000 components that tick in both.
static void BM_FrameWith10kComponents(benchmark::State& state) {
    auto e = MakeEngine();
    e->BeginBuild(nullptr);
    for (int i = 0; i < 10000; ++i) GameObject::Create("t")->AddComponent<Ticker>();
    e->EndBuild();
    e->virtualClock()->Advance(0.02);
    // One frame runs untimed, which keeps first-frame work of the new components out of the
    // figure.
    e->Frame();
    for (auto _ : state) {
        e->virtualClock()->Advance(0.02);
        e->Frame();
    }
    // An item is one component per frame, covering both of its ticks.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

// 10,000 routines each started and resumed once (start, one frame to resume and finish).
static void BM_Start10kRoutinesAndResume(benchmark::State& state) {
    auto e = MakeEngine();
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) w->StartCoroutine(w->Once());
        e->virtualClock()->Advance(0.016);
        e->Frame();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Start10kRoutinesAndResume)->Unit(benchmark::kMicrosecond);

// A frame in which 10,000 long-lived routines resume.
static void BM_Resume10kRoutines(benchmark::State& state) {
    auto e = MakeEngine();
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    // Started outside the timed loop, so the loop measures resuming and not starting.
    for (int i = 0; i < 10000; ++i) w->StartCoroutine(w->Loop());
    for (auto _ : state) {
        e->virtualClock()->Advance(0.016);
        e->Frame();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

namespace {
struct Handler {
    int hits = 0;
    void On(int v) { hits += v; }
};
}  // namespace

static void BM_RaiseEventWith100Handlers(benchmark::State& state) {
    std::vector<Handler> hs(100);
    Event<int> ev;
    // The event is given the address of each handler, so hs must keep its size from here on; it
    // was created with all 100 elements for that reason.
    for (auto& h : hs) ev.Add(&h, &Handler::On);
    for (auto _ : state) ev.Invoke(1);
    benchmark::DoNotOptimize(hs[0].hits);
}
BENCHMARK(BM_RaiseEventWith100Handlers);
