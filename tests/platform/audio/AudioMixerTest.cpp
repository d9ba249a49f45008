/*
 * Plays constant-valued clips through mixer groups and reads the gain back from the mixed samples:
 * a 0.8 clip that comes out as 0.4 was halved on the way. A test sets up a scene harness, makes
 * its source, routes it to a group where one is under test, calls Play and then pulls blocks from
 * the shared AudioSystem. Mixer parameters and the listener volume show in the next block, while
 * fields of a source need a harness step first. The later tests use Mix itself as the clock, once
 * from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/AudioTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using audiotest::Constant;
using audiotest::MakeSource;
using audiotest::MixLast;
using testsupport::SceneHarness;

TEST(AudioMixer, ExposedParametersSetTheirGroupsGainInTheMixedOutput) {
    struct Case {
        const char* name;
        AudioMixerParameterUnit unit;
        float value;
        float expectedGain;  // of a full-scale sample through "Music"
    };
    const Case cases[] = {
        {"0 dB leaves it", AudioMixerParameterUnit::Decibels, 0.0f, 1.0f},
        {"-6.02 dB halves", AudioMixerParameterUnit::Decibels, -6.0206f, 0.5f},
        {"-20 dB is a tenth", AudioMixerParameterUnit::Decibels, -20.0f, 0.1f},
        {"-80 dB is silence", AudioMixerParameterUnit::Decibels, -80.0f, 0.0f},
        {"far below is silence", AudioMixerParameterUnit::Decibels, -200.0f, 0.0f},
        {"linear half", AudioMixerParameterUnit::Linear, 0.5f, 0.5f},
        {"linear zero", AudioMixerParameterUnit::Linear, 0.0f, 0.0f},
    };
    // The source loops and so would go on sounding. A fresh harness for each case keeps the voice
    // of the case before out of this one's sum.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneHarness h;
        auto mixer = AudioMixer::CreateDefault(k.unit);
        AudioSource* music = MakeSource(Constant(1.0f, 0.8f), true);
        music->outputAudioMixerGroup = mixer->FindGroup("Music");
        music->Play();
        // The parameter is set after Play and no frame is stepped, so the gain has to reach a
        // voice that is already running.
        ASSERT_TRUE(mixer->SetFloat("MusicVolume", k.value));
        // Decibels turn into a factor of 10^(dB/20): -6.0206 dB gives 0.5, so 0.8 reads back as
        // 0.4, and -20 dB gives 0.1, so it reads back as 0.08.
        EXPECT_NEAR(MixLast(), 0.8f * k.expectedGain, 1e-4f);
    }
}

TEST(AudioMixer, GroupsChainAndParametersStayApart) {
    SceneHarness h;
    auto mixer = AudioMixer::CreateDefault();
    // The default mixer comes with MusicVolume and SFXVolume; the master level has to be exposed
    // by hand before SetFloat can reach it.
    mixer->ExposeParameter("MasterVolume", mixer->master().get());
    AudioSource* sfx = MakeSource(Constant(1.0f, 0.8f), true);
    sfx->outputAudioMixerGroup = mixer->FindGroup("SFX");
    sfx->Play();
    mixer->SetFloat("MusicVolume", -80.0f);
    EXPECT_NEAR(MixLast(), 0.8f, 1e-4f) << "the music level does not touch effects";
    mixer->SetFloat("SFXVolume", -6.0206f);
    mixer->SetFloat("MasterVolume", -6.0206f);
    // SFX at 0.5 under a master at 0.5: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(MixLast(), 0.2f, 1e-4f) << "a group's gain applies on top of its parent's";

    float v = 0.0f;
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", v));
    EXPECT_NEAR(v, -6.0206f, 1e-4f);
    // Clearing puts the level back to 0 dB but leaves the parameter exposed, so the GetFloat after
    // it still succeeds.
    EXPECT_TRUE(mixer->ClearFloat("SFXVolume"));
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", v));
    EXPECT_FLOAT_EQ(v, 0.0f);
    // A value above the range is accepted and stored clamped, so SetFloat returns true and 45
    // reads back as 20.
    EXPECT_TRUE(mixer->SetFloat("SFXVolume", 45.0f));
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", v));
    EXPECT_FLOAT_EQ(v, 20.0f) << "at most +20 dB";
}

TEST(AudioMixer, UnknownOrNonNumericValuesAreRefused) {
    SceneHarness h;
    auto mixer = AudioMixer::CreateDefault();
    float v = 123.0f;
    // Parameter names are case-sensitive: this differs from MusicVolume in its first letter alone.
    EXPECT_FALSE(mixer->SetFloat("musicVolume", -10.0f));
    EXPECT_FALSE(mixer->GetFloat("Volume", v));
    // A failed GetFloat leaves the output argument as it was, so a caller's default survives.
    EXPECT_FLOAT_EQ(v, 123.0f);
    mixer->SetFloat("MusicVolume", -10.0f);
    // NaN is turned away before it is stored, so the -10 set above is still there to read.
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
    EXPECT_FLOAT_EQ(v, -10.0f);
    EXPECT_FALSE(mixer->ExposeParameter("MusicVolume", mixer->master().get())) << "already exposed";
    EXPECT_EQ(mixer->AddGroup("Music"), nullptr) << "group names are unique";
    auto other = AudioMixer::Create("other");
    // A parameter can drive a group of its own mixer only; this master belongs to another one.
    EXPECT_FALSE(mixer->ExposeParameter("Foreign", other->master().get()));
    EXPECT_EQ(mixer->FindMatchingGroups("Master/SFX").size(), 1u);
    EXPECT_EQ(mixer->FindMatchingGroups("").size(), 3u);
}

TEST(AudioMixer, SourceVolumeListenerVolumeAndMuteMultiplyIn) {
    SceneHarness h;
    AudioSource* s = MakeSource(Constant(1.0f, 0.8f, 2), true);
    s->Play();
    EXPECT_NEAR(MixLast(), 0.8f, 1e-4f);
    s->volume = 0.5f;
    EXPECT_NEAR(MixLast(), 0.8f, 1e-4f) << "field changes reach the voice at the end of the frame";
    h.Step();
    EXPECT_NEAR(MixLast(), 0.4f, 1e-4f);
    // Unlike the source's fields, the listener volume acts without a step: 0.8 * 0.5 * 0.5 = 0.2.
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(MixLast(), 0.2f, 1e-4f);
    s->mute = true;
    h.Step();
    EXPECT_FLOAT_EQ(MixLast(), 0.0f);
    EXPECT_TRUE(s->isPlaying()) << "a muted source plays on silently";
}

TEST(AudioMixer, MixFillsEveryChannelAndClampsTheSum) {
    SceneHarness h;
    auto& sys = AudioSystem::Get();
    // The buffer size and the index of the right-hand sample below are written for two channels,
    // so anything else ends the test here.
    ASSERT_EQ(sys.channels(), 2);
    AudioSource* a = MakeSource(Constant(1.0f, 0.7f), true);
    AudioSource* b = MakeSource(Constant(1.0f, 0.7f), true);
    a->Play();
    b->Play();
    // Filled with 9, a value no clamped mix can hold, so a sample that Mix failed to write would
    // show up.
    std::vector<float> out(64 * 2, 9.0f);
    sys.Mix(out.data(), 64);
    // The two voices add up to 0.7 + 0.7 = 1.4, which has to be cut to 1.0.
    for (float v : out) EXPECT_FLOAT_EQ(v, 1.0f);
    b->Stop();
    sys.Mix(out.data(), 64);
    EXPECT_FLOAT_EQ(out[0], 0.7f);
    EXPECT_FLOAT_EQ(out[1], 0.7f) << "a mono clip reaches both output channels";
}

TEST(AudioMixer, MixingMovesPlaybackOnLikeADevice) {
    SceneHarness h;
    AudioSource* s = MakeSource(Constant(1.0f));
    s->Play();
    auto& sys = AudioSystem::Get();
    // Room for one second of interleaved output; both blocks below fit into it.
    std::vector<float> out(static_cast<size_t>(sys.sampleRate() * sys.channels()));
    sys.Mix(out.data(), sys.sampleRate() / 2);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    // The half second of the clip that is left, plus 12 frames past its end. The first frame must
    // still carry the clip's 0.5 and the last must be zero.
    const int frames = sys.sampleRate() / 2 + 12;
    sys.Mix(out.data(), frames);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[static_cast<size_t>(frames - 1) * 2], 0.0f) << "silence after the clip's end";
}

TEST(AudioMixer, ADeviceThreadCanPullWhileTheGamePlays) {
    SceneHarness h;
    AudioSource* s = MakeSource(Constant(0.05f), false);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    IAudioStream& stream = AudioSystem::Get();  // a device keeps the stream it was opened with
    // The thread touches just the stream, its own buffer and the two atomics, so whatever it
    // shares with the game loop goes through the audio system.
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        while (!stop) {
            stream.Mix(out.data(), 256);
            ++blocks;
        }
    });
    for (int i = 0; i < 300; ++i) {
        s->Play();
        s->PlayOneShot(Constant(0.01f));
        // Frames 0, 7, 14 and so on stop what was just started, so voices begin, restart and end
        // while the other thread mixes.
        if (i % 7 == 0) s->Stop();
        h.Step();
    }
    while (blocks < 10) std::this_thread::yield();
    // At least ten blocks have been mixed by now. The flag must be set before join, or join would
    // wait for ever, and join must come before the locals go, because the thread holds them by
    // reference.
    stop = true;
    device.join();
    EXPECT_LE(AudioSystem::Get().voiceCount(), AudioSystem::kMaxVoices);
}
