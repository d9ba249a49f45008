/*
 * Drives sources by stepping the harness and checks their position, their playing state and the
 * number of live voices. Nothing here calls Mix: stepped frames alone move playback on. The
 * sources of a test share the one AudioSystem, so voiceCount shows whether a stop, a clip's end or
 * a destroyed object really gave its voices back. Calls such as Play, Pause and Stop act at once,
 * while a changed field like loop waits for the end of a frame.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/engine/Time.h"
#include "tests/platform/audio/AudioTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using audiotest::Constant;
using audiotest::MakeSource;
using testsupport::SceneHarness;

TEST(AudioSource, PlayPauseUnpauseStopFollowTheRealClock) {
    SceneHarness h;
    AudioSource* s = MakeSource(Constant(2.0f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.5);
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);

    s->Pause();
    h.StepSeconds(0.5);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f) << "a paused source holds its place";
    s->UnPause();
    h.StepSeconds(0.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.75f, 0.02f);

    // The same call does two things: the first Play finds the source paused and goes on from 0.75,
    // the second finds it playing and goes back to 0.
    s->Pause();
    s->Play();
    EXPECT_NEAR(s->time(), 0.75f, 0.02f) << "Play on a paused source resumes";
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f) << "Play on a playing source starts over";

    h.StepSeconds(0.5);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);

    // With game time frozen, the half second stepped below must still move the sound on by 0.5.
    Time::SetTimeScale(0.0f);
    s->Play();
    h.StepSeconds(0.5);
    EXPECT_NEAR(s->time(), 0.5f, 0.02f) << "sound runs on real time, not game time";
}

TEST(AudioSource, ClipEndStopsAndLoopWraps) {
    SceneHarness h(0.3f);  // long frames: each wrap lands well inside a loop
    AudioSource* once = MakeSource(Constant(1.0f));
    AudioSource* looped = MakeSource(Constant(1.0f), true);
    once->Play();
    looped->Play();
    // Three frames of 0.3 s make 0.9 s, just short of the clip's end; the fourth makes 1.2 s and
    // passes it.
    h.Step(3);
    EXPECT_TRUE(once->isPlaying());
    h.Step();
    EXPECT_FALSE(once->isPlaying());
    // A clip that ran out rewinds to 0, while the looped one keeps the overshoot: 1.2 - 1.0 = 0.2.
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.2f, 1e-3f);
    h.Step(4);
    // 2.4 s in total, so two wraps and 0.4 s into the third round.
    EXPECT_NEAR(looped->time(), 0.4f, 1e-3f);

    looped->loop = false;  // reaches the voice at the end of the frame
    // From 0.4 the frames reach 0.7, 1.0 and 1.3. The flag arrives with the first of them, so the
    // voice ends at the clip's end instead of wrapping.
    h.Step(3);
    EXPECT_FALSE(looped->isPlaying());
}

TEST(AudioSource, OneShotsEndOnTheirOwnAndStopEndsThemToo) {
    SceneHarness h;
    AudioSource* s = MakeSource(Constant(2.0f), true);
    // The source is set to loop, yet the one-shot has to end after its own 0.25 s. It also makes
    // isPlaying true although Play was never called.
    s->PlayOneShot(Constant(0.25f));
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::Get().voiceCount(), 0u);

    s->Play();
    s->PlayOneShot(Constant(1.0f));
    s->PlayOneShot(Constant(1.0f));
    // One voice for the source's clip and one for each one-shot.
    EXPECT_EQ(AudioSystem::Get().voiceCount(), 3u);
    h.StepSeconds(0.5);
    EXPECT_NEAR(s->time(), 0.5f, 0.02f) << "one-shots do not move the clip's position";
    s->Stop();
    EXPECT_EQ(AudioSystem::Get().voiceCount(), 0u);

    s->PlayOneShot(nullptr);
    EXPECT_TRUE(h.log().Contains("PlayOneShot was called with a null AudioClip."));
}

TEST(AudioSource, OneShotFloodReusesTheOldestVoice) {
    SceneHarness h;
    AudioSource* s = MakeSource(Constant(1.0f));
    // No frame is stepped, so none of these one-second voices can run out. The ten beyond the
    // limit must not raise the count.
    for (size_t i = 0; i < AudioSystem::kMaxVoices + 10; ++i) s->PlayOneShot(Constant(1.0f));
    EXPECT_EQ(AudioSystem::Get().voiceCount(), AudioSystem::kMaxVoices);
}

TEST(AudioSource, SourcesOnDisabledOrGoneObjectsFallSilent) {
    SceneHarness h;
    AudioSource* s = MakeSource(Constant(5.0f));
    s->Play();
    // Deactivating the object silences the source at once, without a step.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Play on an inactive object starts nothing and leaves a message in the log.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(h.log().Contains("Can not play a disabled audio source"));

    s->gameObject()->SetActive(true);
    s->Play();
    s->PlayOneShot(Constant(1.0f));
    // The voices are counted after a step, which gives the destruction time to take effect. Both
    // the clip's voice and the one-shot's must go with the object.
    Destroy(s->gameObject());
    h.Step();
    EXPECT_EQ(AudioSystem::Get().voiceCount(), 0u);
}

TEST(AudioSource, PlayOnAwakeStartsWhenTheBuildCloses) {
    SceneHarness h;
    AudioSource* s = nullptr;
    // Built by hand because MakeSource turns playOnAwake off. The clip is assigned after
    // AddComponent, so the automatic start has to wait until the build closes; before that there
    // would be nothing to play.
    h.Build([&] {
        s = GameObject::Create("music")->AddComponent<AudioSource>();
        s->clip = Constant(1.0f);
        s->loop = true;
    });
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, SetTimeSeeksAndStartsTheNextPlay) {
    SceneHarness h;
    AudioSource* s = MakeSource(Constant(2.0f));
    // A time set on a stopped source is kept, and Play starts from it: 1.5 + 0.25 = 1.75.
    s->SetTime(1.5f);
    EXPECT_FLOAT_EQ(s->time(), 1.5f);
    s->Play();
    h.StepSeconds(0.25);
    EXPECT_NEAR(s->time(), 1.75f, 0.02f);
    s->SetTime(0.5f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    // Seeking past the end of the two-second clip must leave the position inside it.
    s->SetTime(10.0f);
    EXPECT_LT(s->time(), 2.0f);
}

TEST(AudioSource, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    SceneHarness h;
    // Three seconds each, so the menu sound, which plays through both one-second stretches, does
    // not reach its end.
    AudioSource* music = MakeSource(Constant(3.0f));
    AudioSource* menu = MakeSource(Constant(3.0f));
    menu->ignoreListenerPause = true;
    music->Play();
    menu->Play();
    AudioListener::SetPause(true);
    h.StepSeconds(1.0);
    EXPECT_NEAR(music->time(), 0.0f, 0.02f);
    EXPECT_NEAR(menu->time(), 1.0f, 0.02f);
    AudioListener::SetPause(false);
    h.StepSeconds(1.0);
    // Two seconds have passed, but the first was held, so the music resumed from 0 and stands at
    // 1.
    EXPECT_NEAR(music->time(), 1.0f, 0.02f);
    EXPECT_TRUE(AudioListener::pause() == false);
}
