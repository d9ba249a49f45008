/*
 * Tests the synthesizer by measuring the clips it makes, not by comparing them with stored audio.
 * Rms shows that a clip sounds at all, Peak that it keeps within its amplitude, and the sample
 * count that it lasts as long as asked. Melodies are checked at the times their beats should fall,
 * pitch names against known frequencies, and bad input must give a null clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "platform/audio/ToneSynth.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// Root mean square, summed in double so that thousands of small squares keep their precision. The
// clip must not be empty, as the sum is divided by the sample count.
float Rms(const AudioClip& c) {
    double sum = 0.0;
    for (float s : c.data()) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(c.data().size())));
}
// The largest distance from zero, so negative swings count as well.
float Peak(const AudioClip& c) {
    float p = 0.0f;
    for (float s : c.data()) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace

TEST(ToneSynth, EveryWaveformGivesASoundingClipOfTheRequestedLength) {
    testsupport::SceneHarness h;
    ToneSynth synth;
    synth.sampleRate = 22050;
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Sawtooth, Waveform::Noise}) {
        SCOPED_TRACE(static_cast<int>(w));
        auto clip = synth.Tone("tone", w, 440.0f, 0.5f, {}, 0.6f);
        ASSERT_NE(clip, nullptr);
        // Half a second at 22050 samples per second.
        EXPECT_EQ(clip->samples(), 11025);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_GT(Rms(*clip), 0.1f);
        // The small allowance covers float rounding at the amplitude of 0.6.
        EXPECT_LE(Peak(*clip), 0.6f + 1e-5f);
        EXPECT_NEAR(clip->data().front(), 0.0f, 1e-3f) << "the envelope starts from silence";
        EXPECT_NEAR(clip->data().back(), 0.0f, 0.01f) << "and ends in silence, so loops do not click";
    }
}

TEST(ToneSynth, MelodiesChordsAndLayersLastAsWritten) {
    testsupport::SceneHarness h;
    ToneSynth synth;
    synth.sampleRate = 8000;
    // A note without a length lasts one beat, so this is 1 + 1 + 2 + 1 + 4 = 9 beats, at 120 per
    // minute half a second each: 4.5 seconds.
    auto melody = synth.Melody("School", Waveform::Square, "E4:1 G4 C5:2 R:1 C4+E4+G4:4", 120.0f);
    ASSERT_NE(melody, nullptr);
    EXPECT_NEAR(melody->length(), 9 * 0.5f, 1e-3f);
    // The rest (beats 4 to 5, seconds 2.0 to 2.5) is silent; the notes around it are not.
    const auto& d = melody->data();
    // The rest covers samples 16000 to 20000; ten at each end are left out so that rounding at the
    // note borders does not matter.
    for (size_t i = 2 * 8000 + 10; i < 2 * 8000 + 3990; ++i) ASSERT_EQ(d[i], 0.0f) << i;
    float chordPeak = 0.0f;
    // Seconds 3 to 4 lie well inside the final chord, which sounds from 2.5 to 4.5.
    for (size_t i = 3 * 8000; i < 4 * 8000; ++i) chordPeak = std::max(chordPeak, std::fabs(d[i]));
    EXPECT_GT(chordPeak, 0.2f);

    // 8 + 2 beats are 5 seconds, longer than the 4.5 of the melody, so the layered length must
    // come from the bass.
    auto bass = synth.Melody("bass", Waveform::Triangle, std::vector<SynthNote>{{"C2", 8}, {"G2", 2}}, 120.0f);
    auto layered = ToneSynth::Layer("mix", {melody, bass});
    ASSERT_NE(layered, nullptr);
    EXPECT_NEAR(layered->length(), 5.0f, 1e-3f) << "as long as the longest layer";
    EXPECT_LE(Peak(*layered), 1.0f);

    // Three voices at the full 0.9 could add up to 2.7, so the bound holds only if they are scaled
    // down together.
    auto chord = synth.Chord("chord", Waveform::Sine, {261.63f, 329.63f, 392.0f}, 1.0f, {}, 0.9f);
    ASSERT_NE(chord, nullptr);
    EXPECT_LE(Peak(*chord), 0.9f + 1e-5f) << "chord voices share the amplitude";

    auto a = synth.Tone("n", Waveform::Noise, 2000.0f, 0.2f);
    auto b = synth.Tone("n", Waveform::Noise, 2000.0f, 0.2f);
    EXPECT_EQ(a->data(), b->data()) << "seeded noise repeats";
}

TEST(ToneSynth, PitchNames) {
    struct Case {
        const char* pitch;
        float hz;
    };
    // Covers sharps and flats naming the same pitch, a negative octave and a lower-case letter.
    const Case cases[] = {{"A4", 440.0f},    {"A5", 880.0f},  {"C4", 261.626f}, {"A#4", 466.164f},
                          {"Bb4", 466.164f}, {"C-1", 8.176f}, {"e2", 82.407f}};
    for (const Case& k : cases) {
        auto f = ToneSynth::NoteFrequency(k.pitch);
        ASSERT_TRUE(f.has_value()) << k.pitch;
        EXPECT_NEAR(*f, k.hz, 0.01f) << k.pitch;
    }
    // Among these are a missing octave, a letter beyond G, a two-digit octave and an octave placed
    // first.
    for (const char* bad : {"", "A", "H4", "A44", "A#", "4A", "Cx4"})
        EXPECT_FALSE(ToneSynth::NoteFrequency(bad)) << bad;
}

TEST(ToneSynth, RefusesWhatItCannotMake) {
    {
        testsupport::SceneHarness h;
        ToneSynth synth;
        EXPECT_EQ(synth.Tone("t", Waveform::Sine, 440.0f, 0.0f), nullptr);
        // The length has an upper bound too: 10000 seconds is refused just like 0.
        EXPECT_EQ(synth.Tone("t", Waveform::Sine, 440.0f, 10000.0f), nullptr);
        EXPECT_EQ(synth.Tone("t", Waveform::Sine, 30000.0f, 1.0f), nullptr) << "above half the sample rate";
        EXPECT_EQ(synth.Tone("t", Waveform::Sine, -5.0f, 1.0f), nullptr);
        // One bad note refuses the whole melody, even though the first note is good; the log check
        // below expects that note quoted with its length.
        EXPECT_EQ(synth.Melody("m", Waveform::Sine, "C4:1 X9:1", 120.0f), nullptr);
        // Notes of no length, a tempo of zero and a text without notes each leave nothing that can
        // be timed.
        EXPECT_EQ(synth.Melody("m", Waveform::Sine, "C4:0", 120.0f), nullptr);
        EXPECT_EQ(synth.Melody("m", Waveform::Sine, "C4:1", 0.0f), nullptr);
        EXPECT_EQ(synth.Melody("m", Waveform::Sine, "   ", 120.0f), nullptr);
        EXPECT_TRUE(h.log().Contains("'X9:1' is not a pitch"));
        // 1 Hz is below half of even this rate, so the refusal is due to the rate itself and not
        // the pitch limit.
        synth.sampleRate = 10;
        EXPECT_EQ(synth.Tone("t", Waveform::Sine, 1.0f, 1.0f), nullptr);
    }
}
