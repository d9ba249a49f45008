/*
 * Tests clips whose samples come from a callback that runs when they are first needed. A shared
 * counter inside the callback shows when and how often it runs. The backend decides the timing:
 * with one that pulls samples, Play triggers the render, while with the null output playback only
 * advances in time until a pulling backend is set. MixLast then reads the mixed value back, which
 * works as a gain check because the clips are constant.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include "tests/platform/audio/AudioTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using audiotest::kRate;
using audiotest::MakeSource;
using audiotest::MixLast;
using testsupport::SceneHarness;

namespace {

// An output that asks for samples, as a sound card does; the test pulls them itself.
class PullingBackend : public IAudioBackend {
public:
    const char* name() const override { return "pulling"; }
    // Takes whatever rate and channel count it is given and ignores the stream, since MixLast
    // calls the mixer directly.
    bool Open(int sampleRate, int channels, IAudioStream&) override {
        rate_ = sampleRate, channels_ = channels;
        return true;
    }
    void Close() override {}
    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }

private:
    int rate_ = 0, channels_ = 0;
};

}  // namespace

TEST(AudioClipDeferred, ItsLengthIsKnownAtOnceAndItsSamplesAreMadeWhenFirstPlayed) {
    SceneHarness h;
    ASSERT_TRUE(AudioSystem::Get().SetBackend(std::make_unique<PullingBackend>(), kRate, 1));
    // The callback holds its own reference to the counter, so the count stays valid however long
    // the clip keeps the callback.
    auto renders = std::make_shared<std::atomic<int>>(0);
    // 2 * kRate frames at kRate make 2 seconds; the shape is given here so that length() need not
    // run the callback.
    AudioClipPtr clip = AudioClip::CreateDeferred("later", 1, kRate, 2 * kRate, [renders] {
        ++*renders;
        return std::vector<float>(2 * kRate, 0.5f);
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f) << "its length is known before its samples";
    EXPECT_FALSE(clip->ready());
    AudioSource* s = MakeSource(clip, true);
    s->Play();
    EXPECT_TRUE(clip->ready()) << "made on the game's thread when played";
    EXPECT_NEAR(MixLast(), 0.5f, 1e-4f);
    // A second Play after a Stop must reuse the samples already made.
    s->Stop();
    s->Play();
    EXPECT_EQ(renders->load(), 1) << "made once";
}

TEST(AudioClipDeferred, AnOutputThatAsksForNoSamplesLeavesThemUnmadeUntilOneDoes) {
    SceneHarness h;  // the null output of headless runs
    auto renders = std::make_shared<std::atomic<int>>(0);
    AudioClipPtr clip = AudioClip::CreateDeferred("later", 1, kRate, 2 * kRate, [renders] {
        ++*renders;
        return std::vector<float>(2 * kRate, 0.5f);
    });
    AudioSource* looped = MakeSource(clip, true);
    looped->Play();
    looped->PlayOneShot(clip);
    h.StepSeconds(0.5);
    // Half a second of playback, looped and one-shot, has not run the callback; the position below
    // still moves.
    EXPECT_EQ(renders->load(), 0);
    EXPECT_TRUE(looped->isPlaying()) << "played and timed as usual";
    EXPECT_NEAR(looped->time(), 0.5f, 0.02f);

    // A sound card taking over reads what is playing before it pulls.
    ASSERT_TRUE(AudioSystem::Get().SetBackend(std::make_unique<PullingBackend>(), kRate, 1));
    // Two voices share the clip, yet it is rendered once, and already by the time SetBackend
    // returns.
    EXPECT_EQ(renders->load(), 1);
    // Two voices of 0.5 each add up to 1.0.
    EXPECT_NEAR(MixLast(), 1.0f, 1e-4f) << "the loop and the one-shot";
}

TEST(AudioClipDeferred, BadRendersPlaySilence) {
    SceneHarness h;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> rendered;
        std::vector<float> expected;  // the clip's samples
        bool logged;
    };
    // Each clip is declared as 2 frames of 2 channels, so 4 samples are due. The short render
    // gives 2 and the other has one NaN; both are replaced whole, not padded or patched, so even
    // their good samples become 0.
    const Case cases[] = {
        {"whole", {0.1f, -0.2f, 0.3f, -0.4f}, {0.1f, -0.2f, 0.3f, -0.4f}, false},
        {"short", {0.1f, 0.2f}, {0.0f, 0.0f, 0.0f, 0.0f}, true},
        {"not finite", {0.1f, nan, 0.3f, 0.4f}, {0.0f, 0.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cleared per case, or the line from an earlier bad render would satisfy a later check.
        h.log().Clear();
        AudioClipPtr clip = AudioClip::CreateDeferred(k.name, 2, kRate, 2, [samples = k.rendered] { return samples; });
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples(), 2);
        // Reading the data makes the samples, so the log check has to come after it.
        EXPECT_EQ(clip->data(), k.expected);
        EXPECT_EQ(h.log().Contains("plays as silence"), k.logged);
    }
}

TEST(AudioClipDeferred, RefusesABadShape) {
    SceneHarness h;
    auto render = [] { return std::vector<float>(8, 0.0f); };
    // One fault per call: no channels, a rate of 10, no frames, and no callback. Each is refused
    // at creation, before anything is rendered.
    EXPECT_EQ(AudioClip::CreateDeferred("c", 0, kRate, 8, render), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("r", 1, 10, 8, render), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("f", 1, kRate, 0, render), nullptr);
    EXPECT_EQ(AudioClip::CreateDeferred("n", 1, kRate, 8, nullptr), nullptr);
    EXPECT_EQ(h.log().Count("not made"), 4);
}
