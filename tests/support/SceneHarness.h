#pragma once
// A scene harness for tests: an engine on a virtual clock, scripted input and a captured log. Build a scene
// with a lambda, then step frames of a fixed length.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace testsupport {

class SceneHarness {
public:
    // `lockstep`: the engine joins background work on fixed frames, as headless runs of the game do.
    explicit SceneHarness(float frameSeconds = 1.0f / 60.0f, uint64_t seed = 1, bool lockstep = false);
    ~SceneHarness();

    engine::Engine& engine() { return *engine_; }
    engine::ScriptedInput& input() { return *input_; }
    engine::MemorySink& log() { return *log_; }
    engine::VirtualClock& clock() { return *engine_->virtualClock(); }

    // Builds objects into the current scene with Awake/OnEnable deferred until `build` returns.
    void Build(const std::function<void()>& build);
    // Registers a scene and makes it active right now (before the first frame).
    void LoadScene(const std::string& name, std::function<void(engine::Scene&)> builder);

    void Step(int frames = 1);
    void StepSeconds(double seconds);  // frames of the fixed length until `seconds` of real time have passed
    // Steps until `done` holds or `maxSeconds` pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds);
    void SetFrameSeconds(float seconds) { frame_ = seconds; }
    float frameSeconds() const { return frame_; }

private:
    float frame_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInput* input_ = nullptr;  // owned by the engine's input system
    std::shared_ptr<engine::MemorySink> log_;
};

}  // namespace testsupport
