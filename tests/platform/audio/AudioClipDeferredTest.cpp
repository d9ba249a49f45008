/*
 * Tests clips whose samples come from a function run later, either on the shared ClipRenderQueue
 * or when a reader asks for the data. Shape and length are known at creation, so playback can
 * advance in silence until the samples arrive. The tests call Drain before checking results that
 * depend on the queued render having finished.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <limits>

#include "platform/audio/ClipRenderQueue.h"
#include "tests/platform/audio/AudioTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using audiotest::kRate;
using audiotest::MakeSource;
using audiotest::MixLast;
using testsupport::SceneHarness;

TEST(AudioClipDeferred, PlaysAsSilenceUntilItsSamplesArriveWhilePlaybackMovesOn) {
    SceneHarness h;
    std::promise<void> release;
    // A shared future can be copied into the render function, which blocks on it until the test
    // lets go.
    std::shared_future<void> released = release.get_future().share();
    // Whatever happens below, the renderer must not stay blocked for the tests after this one.
    struct Releaser {
        std::promise<void>& p;
        ~Releaser() {
            try {
                // On a normal run the promise is already set and this throws; the exception is
                // caught because one leaving a destructor would end the process.
                p.set_value();
            } catch (const std::future_error&) {
            }
        }
    } guard{release};

    AudioClipPtr clip = AudioClip::CreateDeferred("later", 1, kRate, 2 * kRate, [released] {
        released.wait();
        return std::vector<float>(2 * kRate, 0.5f);
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f) << "its length is known before its samples";
    AudioSource* s = MakeSource(clip, true);
    s->Play();
    h.StepSeconds(0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f) << "playback moves on as for any clip";
    EXPECT_EQ(MixLast(), 0.0f) << "no samples yet: silence";

    // The release must come before Drain, which would otherwise wait for a render that is itself
    // waiting.
    release.set_value();
    ClipRenderQueue::Shared().Drain();
    EXPECT_TRUE(clip->ready());
    // Each sample is 0.5, so the exact play position does not matter.
    EXPECT_NEAR(MixLast(), 0.5f, 1e-4f) << "it sounds once the samples are there";
}

TEST(AudioClipDeferred, EachClipIsRenderedOnceWhoeverReadsItFirstAndBadRendersPlaySilence) {
    SceneHarness h;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> rendered;
        std::vector<float> expected;  // the clip's samples
        bool logged;
    };
    // Two channels of two frames need four values. A render with two values, or with one NaN among
    // four, is replaced entirely by zeros; its good samples are not kept.
    const Case cases[] = {
        {"whole", {0.1f, -0.2f, 0.3f, -0.4f}, {0.1f, -0.2f, 0.3f, -0.4f}, false},
        {"short", {0.1f, 0.2f}, {0.0f, 0.0f, 0.0f, 0.0f}, true},
        {"not finite", {0.1f, nan, 0.3f, 0.4f}, {0.0f, 0.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clearing the log keeps one case's warning from satisfying the next.
        h.log().Clear();
        // The counter is atomic and shared because the render may run on another thread.
        auto renders = std::make_shared<std::atomic<int>>(0);
        AudioClipPtr clip = AudioClip::CreateDeferred(k.name, 2, kRate, 2, [renders, samples = k.rendered] {
            ++*renders;
            return samples;
        });
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples(), 2);
        EXPECT_EQ(clip->data(), k.expected);  // here or on the renderer, whichever comes first
        // Draining first gives a second, unwanted render the chance to be counted.
        ClipRenderQueue::Shared().Drain();
        EXPECT_EQ(renders->load(), 1);
        EXPECT_EQ(h.log().Contains("plays as silence"), k.logged);
    }
}

TEST(AudioClipDeferred, RefusesABadShape) {
    SceneHarness h;
    auto render = [] { return std::vector<float>(8, 0.0f); };
    // Each call has one bad argument: no channels, a rate of 10, no frames, no render function.
    EXPECT_EQ(AudioClip::CreateDeferred("c", 0, kRate, 8, render), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("r", 1, 10, 8, render), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("f", 1, kRate, 0, render), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("n", 1, kRate, 8, nullptr), nullptr);
    EXPECT_EQ(h.log().Count("not made"), 4);
}
