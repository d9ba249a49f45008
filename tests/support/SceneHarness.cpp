/*
 * Drives an engine frame by frame on a virtual clock, so simulated time moves by a chosen length
 * per frame. The constructor puts scripted input and a memory log sink in place, and the stepping
 * methods all go through Step.
 */
#include "tests/support/SceneHarness.h"

#include "platform/engine/Resources.h"

namespace testsupport {

SceneHarness::SceneHarness(float frameSeconds, uint64_t seed, bool lockstep) : frame_(frameSeconds) {
    engine::EngineConfig config;
    config.lockstep = lockstep;
    config.clock = std::make_unique<engine::VirtualClock>();
    config.seed = seed;
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    auto input = std::make_unique<engine::ScriptedInput>();
    // The raw pointer is taken before the move, since the unique_ptr is null afterwards.
    input_ = input.get();
    engine::Input::System().SetBackend(std::move(input));
    log_ = std::make_shared<engine::MemorySink>();
    engine::Log::AddSink(log_);
#ifdef CLASSDAY_RESOURCE_DIR
    engine::Resources::ClearRoots();
    engine::Resources::AddRoot(CLASSDAY_RESOURCE_DIR);
    engine::Resources::AddRoot(CLASSDAY_GENERATED_RESOURCE_DIR);
#endif
}

SceneHarness::~SceneHarness() {
    // The engine goes first so that lines logged while it shuts down still reach the sink.
    engine_.reset();
    engine::Log::RemoveSink(log_);
}

void SceneHarness::Build(const std::function<void()>& build) {
    engine_->BeginBuild(nullptr);
    build();
    engine_->EndBuild();
}

void SceneHarness::LoadScene(const std::string& name, std::function<void(engine::Scene&)> builder) {
    engine_->RegisterScene(name, std::move(builder), -1);
    engine_->LoadSceneImmediately(name);
}

void SceneHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock().Advance(frame_);
        engine_->Frame();
    }
}

void SceneHarness::StepSeconds(double seconds) {
    // Rounds to the nearest frame: 0.05 s at 0.03 s a frame gives 2.17, so 2 frames. At least one
    // always runs.
    int frames = static_cast<int>(seconds / frame_ + 0.5);
    Step(frames < 1 ? 1 : frames);
}

bool SceneHarness::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    double elapsed = 0;
    while (elapsed < maxSeconds) {
        if (done()) return true;
        Step(1);
        elapsed += frame_;
    }
    // Catches a condition that the last step made true.
    return done();
}

}  // namespace testsupport
