/*
 * Checks how frame time is turned into callbacks, physics steps and clock readings. The harness is
 * given a fixed frame length, and Step feeds it through the cap and the time scale before physics
 * uses it up in 0.02 s steps.
 */
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

class StepCounter : public Component {
public:
    int steps = 0;
    // Starts at a value no real delta can have, so a physics step that never ran would show.
    float seenDelta = -1;
    void FixedUpdate() override {
        ++steps;
        seenDelta = Time::deltaTime();
    }
};

TEST(Time, FrameOrderIsStartPhysicsUpdateLate) {
    Journal j;
    SceneHarness h(0.02f);
    h.Build([&] { GameObject::Create("a")->AddComponent<Recorder>()->journal = &j; });
    // Drops Awake and OnEnable, leaving just the frame's own order.
    j.lines.clear();
    h.Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST(Time, PhysicsStepsFollowTheAccumulator) {
    SceneHarness h(0.05f);
    StepCounter* c = nullptr;
    h.Build([&] { c = GameObject::Create("a")->AddComponent<StepCounter>(); });
    std::vector<int> perFrame;
    for (int i = 0; i < 4; ++i) {
        int before = c->steps;
        h.Step();
        perFrame.push_back(c->steps - before);
    }
    // 0.05 s gives 2 steps and leaves 0.01 s; the next frame has 0.06 s, giving 3 steps and no
    // remainder, and the pattern repeats.
    EXPECT_EQ(perFrame, (std::vector<int>{2, 3, 2, 3}));
    EXPECT_FLOAT_EQ(c->seenDelta, 0.02f) << "deltaTime reads as the step inside a physics step";
}

TEST(Time, HitchIsCappedAndScaleZeroStopsPhysics) {
    SceneHarness h(1.0f);
    StepCounter* c = nullptr;
    h.Build([&] { c = GameObject::Create("a")->AddComponent<StepCounter>(); });
    h.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime);
    // The 1 s frame is cut to about 0.333 s, which holds 16.67 steps; the fraction stays below a
    // full step.
    EXPECT_EQ(c->steps, 16);  // 1/3 s of 0.02 s steps
    Time::SetTimeScale(0.0f);
    int before = c->steps;
    h.Step(3);
    EXPECT_EQ(c->steps, before);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

TEST(Time, TimeScaleAppliesFromNextFrame) {
    SceneHarness h(0.1f);
    h.Step();
    Time::SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f) << "this frame keeps its delta";
    h.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

TEST(Time, VirtualClockDrivesRealTime) {
    SceneHarness h(1.0f / 60);
    // Real time follows the clock directly, so a week passes without running a frame.
    h.clock().Advance(168 * 3600.0);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 168 * 3600.0, 1e-6);
}
