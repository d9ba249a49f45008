/*
 * Drives static input, random and log services through a SceneHarness and checks what user code
 * would see. Input fed to the harness between frames becomes visible in the next Step, and the
 * press and release edges then last for that one frame. Random draws depend on the seed given when
 * the harness is built, and log lines reach a sink only while it is registered and the level lets
 * them through.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Random.h"
#include "platform/input/Input.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

class InputReader : public Component {
public:
    // One entry per frame, so index 0 is the frame before the tap, 1 the press and 2 the frame
    // after it.
    std::vector<std::pair<bool, bool>> reads;  // (down in Update, down in LateUpdate)
    bool updateDown = false;
    void Update() override { updateDown = Input::GetButtonDown("Start Task"); }
    // Runs after Update in the same frame, so the pair shows whether the edge changed between the
    // two.
    void LateUpdate() override { reads.emplace_back(updateDown, Input::GetButtonDown("Start Task")); }
};

TEST(Input, EdgesAreStableWithinAFrame) {
    SceneHarness h;
    InputReader* r = nullptr;
    h.Build([&] { r = GameObject::Create("reader")->AddComponent<InputReader>(); });
    h.Step();
    h.input().TapButton("Start Task");
    h.Step();
    h.Step();
    ASSERT_EQ(r->reads.size(), 3u);
    EXPECT_EQ(r->reads[1], std::make_pair(true, true));
    EXPECT_EQ(r->reads[2], std::make_pair(false, false));
    // Read after the third step: a tap pressed in one frame reports its release in the next.
    EXPECT_TRUE(Input::GetButtonUp("Start Task"));

    h.input().HoldButton("Jump", true);
    h.input().SetAxis("Joystick Move Y", 1.0f);
    h.Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    h.Step();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 1.0f);

    h.input().ClickAt({640, 360});
    h.input().TapKey(KeyCode::Return);
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_EQ(Input::mousePosition(), Vector2(640, 360));
    Input::TapVirtualButton("Crouch");
    h.Step();
    EXPECT_TRUE(Input::GetButtonDown("Crouch"));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(Random, IntegerRangesExcludeTheUpperBoundFloatRangesIncludeIt) {
    SceneHarness h;
    std::set<int> seen;
    // With 3000 draws from three values, missing one by chance is practically impossible, so the
    // exact set comparison is stable.
    for (int i = 0; i < 3000; ++i) seen.insert(Random::Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(0.0f, 1.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f) << "both ends are reachable";
}

TEST(Random, SeedReproducesTheSequence) {
    std::vector<int> a, b;
    {
        // The block ends the first harness before the second starts, so the second sequence begins
        // from a fresh seeding with 42.
        SceneHarness h(1.0f / 60, 42);
        for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
    }
    {
        SceneHarness h(1.0f / 60, 42);
        for (int i = 0; i < 20; ++i) b.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(a, b);
}

TEST(Log, SinksReceiveVerbatimLinesAboveTheLevel) {
    auto sink = std::make_shared<MemorySink>();
    Log::AddSink(sink);
    Log::Info("RozoVuvOze: Project Synced");
    Log::SetMinLevel(LogLevel::Warning);
    Log::Info("hidden");
    Log::Error("shown");
    // The level is static and outlives this test, so the Warning filter is lowered again.
    Log::SetMinLevel(LogLevel::Debug);
    Log::RemoveSink(sink);
    Log::Info("after removal");
    // The test's own shared pointer keeps the sink readable after removal.
    auto lines = sink->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "RozoVuvOze: Project Synced");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
}
