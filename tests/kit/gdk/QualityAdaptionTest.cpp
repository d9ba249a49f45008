/*
 * Drives the quality adaption with chosen frame rates and checks how it moves the process-wide
 * quality level. Make builds the component with one-second intervals, Begin runs its first frame,
 * and RunInterval steps until an interval closes, so they are called in that order. After each
 * interval the tests compare the level, the two counters and whether the component still exists. A
 * calm interval raises stability, an interval outside the calm range lowers it, and either enough
 * calm or enough changes of direction ends the adaption.
 */
#include "kit/gdk/QualityAdaption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/QualitySettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneHarness.h"

namespace {

using engine::QualitySettings;
using OrvikInteractive::RozoVuvOze::QualityAdaption;

// What one measuring interval left behind.
struct After {
    int level;
    // Up by one for a calm interval and down by one for one too slow or too fast, even when the
    // level is already 0 and cannot drop. The component is still there at 3 and gone at 4.
    int stability;
    // Counts turns between lowering and raising. A first step down counts as a turn but a first
    // step up does not, and a repeated step down adds nothing. The component is still there at 2
    // and gone at 3.
    int flickering;
    bool present;  // false once the component has removed itself
};

// The two vectors run in parallel: after[i] is the state expected once the interval at fps[i] has
// closed.
struct Sequence {
    const char* name;
    std::vector<float> fps;  // the frame rate of each interval
    std::vector<After> after;
};

class QualityAdaptionTest : public ::testing::Test {
protected:
    // The quality level outlives a test, so it is reset on both sides: each test starts from the
    // default and leaves none of its changes behind.
    QualityAdaptionTest() { QualitySettings::Reset(); }
    ~QualityAdaptionTest() override { QualitySettings::Reset(); }

    // An adaption with one-second intervals and, below it, an overlay canvas holding the level text.
    void Make(bool debugging) {
        harness.Build([&] {
            // The component sits on the parent and the canvas on a child, so the overlay can be
            // switched off without stopping the adaption.
            auto* go = engine::GameObject::Create("QualityAdaption");
            adaption = go->AddComponent<QualityAdaption>();
            adaption->TimeIntervalToAdaptQualitySettings = 1.0f;
            adaption->enableDebugging = debugging;
            overlay = engine::GameObject::Create("Overlay", go->transform());
            overlay->AddComponent<engine::Canvas>();
            text = engine::GameObject::Create("Level", overlay->transform())->AddComponent<engine::Text>();
            adaption->debugText = text.get();
        });
    }
    // The first frame (Start) at `fps`, so the first interval holds no other rate.
    void Begin(float fps) {
        harness.SetFrameSeconds(1.0f / fps);
        harness.Step();
    }
    // Frames at `fps` until the component has closed one interval (it resets its mean then) or gone.
    void RunInterval(float fps) {
        harness.SetFrameSeconds(1.0f / fps);
        // The cap turns an interval that does not close into a test failure instead of an endless
        // loop. A one-second interval at 60 fps needs only about 60 frames.
        for (int frame = 0; frame < 10000; ++frame) {
            harness.Step();
            // The reference is tested first because it turns false when the component removes
            // itself, and reading the counter through it would then be invalid.
            if (!adaption || adaption->numberOfDataPoints == 0) return;
        }
        FAIL() << "the interval never ended";
    }

    testsupport::SceneHarness harness;
    engine::Ref<QualityAdaption> adaption;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::Text> text;
};

// In "down, up, down" the 20 fps interval drops level 2 to 1, 60 fps lifts it back to 2 and 20 fps
// drops it again. That third turn brings flickering to 3, which removes the component although its
// stability is only -3.
TEST_F(QualityAdaptionTest, TheFourSequences) {
    // Medium (2) at start; 30 fps is calm, 20 and 10 too slow, 60 comfortably fast.
    const Sequence sequences[] = {
        {"four calm intervals",
         {30, 30, 30, 30},
         {{2, 1, 0, true}, {2, 2, 0, true}, {2, 3, 0, true}, {2, 4, 0, false}}},
        {"down, up, down", {20, 60, 20}, {{1, -1, 1, true}, {2, -2, 2, true}, {1, -3, 3, false}}},
        {"up, down goes on", {60, 20, 30}, {{3, -1, 0, true}, {2, -2, 1, true}, {2, -1, 1, true}}},
        {"too slow at every level",
         {10, 10, 10, 10, 10, 10},
         {{1, -1, 1, true}, {0, -2, 1, true}, {0, -3, 1, true}, {0, -4, 1, true}, {0, -5, 1, true}, {0, -6, 1, true}}},
    };
    for (const Sequence& s : sequences) {
        ASSERT_EQ(s.fps.size(), s.after.size()) << s.name;
        QualitySettings::Reset();
        Make(false);
        Begin(s.fps[0]);
        for (size_t i = 0; i < s.fps.size(); ++i) {
            RunInterval(s.fps[i]);
            const After& want = s.after[i];
            const std::string where = std::string(s.name) + ", interval " + std::to_string(i + 1);
            EXPECT_EQ(QualitySettings::GetQualityLevel(), want.level) << where;
            ASSERT_EQ(static_cast<bool>(adaption), want.present) << where;
            if (!adaption) continue;
            EXPECT_EQ(adaption->stability, want.stability) << where;
            EXPECT_EQ(adaption->flickering, want.flickering) << where;
        }
        // A sequence that ends with the component alive would leave it changing the same global
        // level during the next one. The step afterwards lets the destruction take effect.
        if (adaption) engine::Destroy(adaption->gameObject());
        harness.Step();
    }
}

// The limits are exclusive: exactly 25 fps is not too slow and exactly 40 fps is not too fast, so
// two calm intervals leave stability at 2.
TEST_F(QualityAdaptionTest, TheThresholdsThemselvesAreCalm) {
    int changes = 0;
    QualitySettings::AddChangeListener([&](int, bool) { ++changes; });
    Make(false);
    Begin(25.0f);
    RunInterval(25.0f);
    RunInterval(40.0f);
    ASSERT_TRUE(adaption);
    EXPECT_EQ(adaption->stability, 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
    EXPECT_EQ(changes, 0) << "no listener was told of a change";
}

TEST_F(QualityAdaptionTest, MeasuresRealFrameRateWhilePaused) {
    Make(false);
    // At 20 fps a frame lasts 0.05 s but moves game time by only 0.0005 s, so a one-second
    // interval would take 2000 frames and does not close here.
    engine::Time::SetTimeScale(0.01f);
    Begin(20.0f);
    harness.StepSeconds(3.0);
    ASSERT_TRUE(adaption);
    EXPECT_NEAR(adaption->currentAverageFps, 20.0f, 0.01f) << "the rate the device renders, not the game's pace";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel) << "the interval is game time";
}

TEST_F(QualityAdaptionTest, DebugTextShowsTheLevel) {
    int changes = 0;
    QualitySettings::AddChangeListener([&](int, bool) { ++changes; });
    Make(true);
    Begin(20.0f);
    EXPECT_EQ(text->text, "Medium");
    EXPECT_TRUE(overlay->activeSelf());
    RunInterval(20.0f);
    EXPECT_EQ(text->text, "Low");
    EXPECT_EQ(changes, 1);
}

TEST_F(QualityAdaptionTest, WithoutDebuggingTheOverlayHidesButTheAdaptionGoesOn) {
    Make(false);
    // Only the overlay is switched off. The component's own object has to stay active, or the
    // interval below would not be measured.
    Begin(20.0f);
    EXPECT_FALSE(overlay->activeSelf());
    ASSERT_TRUE(adaption);
    EXPECT_TRUE(adaption->gameObject()->activeInHierarchy());
    RunInterval(20.0f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST(QualityAdaptionMean, UpdateCumulativeAverageFPSIsTheRunningMean) {
    testsupport::SceneHarness harness;
    QualityAdaption* adaption = nullptr;
    harness.Build([&] { adaption = engine::GameObject::Create("Q")->AddComponent<QualityAdaption>(); });
    EXPECT_FLOAT_EQ(adaption->UpdateCumulativeAverageFPS(30.0f), 30.0f);
    EXPECT_FLOAT_EQ(adaption->UpdateCumulativeAverageFPS(60.0f), 45.0f);
    // The zero counts as a data point like the others: (30 + 60 + 0) / 3 is 30, after (30 + 60) /
    // 2 gave 45.
    EXPECT_FLOAT_EQ(adaption->UpdateCumulativeAverageFPS(0.0f), 30.0f);
    EXPECT_EQ(adaption->numberOfDataPoints, 3);
}

}  // namespace
