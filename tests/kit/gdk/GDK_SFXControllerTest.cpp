/*
 * Tests the audio controller: its music source and its effects source, the cross-fades, the
 * volumes sent to the mixer, and its life across scene changes. Playing, stopping and cross-fading
 * all act on the same music source and the Initialized flag, so the tests mix these calls and
 * watch the clip, the volume and the flag. Volumes come from the save record, either when the
 * controller starts or through the event of the game bridge, which FakeBridge plays here. Time is
 * moved on by stepping frames, about 60 to a second.
 */
#include "kit/gdk/GDK_SFXController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/GameSounds.h"
#include "kit/gdk/SaveData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "tests/kit/gdk/GdkTestEnvironment.h"

namespace {

using engine::AudioClipPtr;
using OrvikInteractive::RozoVuvOze::GameSounds;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;
using OrvikInteractive::RozoVuvOze::SaveData;
using OrvikInteractive::RozoVuvOze::SoundType;

// A stand-in for the game bridge: its game-initialized event and an InitializeGame that loads the save
// record once and raises the event, as the bridge does.
struct FakeBridge {
    // Borrowed from the running test's fixture, which sets it in its constructor and clears it in
    // its destructor.
    static inline engine::Event<>* initialized = nullptr;
    static inline int initializeCalls = 0;

    static void Subscribe(GDK_SFXController* c) { initialized->Add(c, &GDK_SFXController::InitializeController); }
    static void Unsubscribe(GDK_SFXController* c) { initialized->Remove(c, &GDK_SFXController::InitializeController); }
    static void InitializeGame() {
        ++initializeCalls;
        if (!SaveData::Instance()) {
            SaveData::SetInstance(std::make_shared<SaveData>());
            GDK_SaveSystem::LoadProgress();
        }
        // Raised after the record is in place, since the subscribed controller then reads its
        // volumes from that record.
        initialized->Invoke();
    }
};

class SFXControllerTest : public kittest::GdkTest {
protected:
    SFXControllerTest() {
        // The bridge hooks are static and would carry over from one test to the next, so they are
        // emptied before and after each. A test that wants a bridge sets it before it makes its
        // controller.
        GDK_SFXController::SetGameBridge({});
        FakeBridge::initialized = &bridgeEvent;
        FakeBridge::initializeCalls = 0;
    }
    ~SFXControllerTest() override {
        GDK_SFXController::SetGameBridge({});
        // The event dies with the fixture, so the static pointer must not be left pointing at it.
        FakeBridge::initialized = nullptr;
    }

    // A controller made the way scenes make it, started by one frame.
    GDK_SFXController* MakeController() {
        GDK_SFXController* made = nullptr;
        harness.Build([&] { made = GDK_SFXController::Create(); });
        harness.Step();
        return made;
    }
    static engine::AudioSource& Music(GDK_SFXController* c) { return *c->BGAudioSource; }
    static engine::AudioSource& Effects(GDK_SFXController* c) { return *c->SFXAudioSource; }
    static float Mixer(GDK_SFXController* c, const char* parameter) {
        // Starting from NaN makes a comparison fail if the mixer did not fill in a value; starting
        // from 0 would look like full volume.
        float value = std::numeric_limits<float>::quiet_NaN();
        c->SoundMixer->GetFloat(parameter, value);
        return value;
    }

    engine::Event<> bridgeEvent;
};

TEST_F(SFXControllerTest, MenuMusicStartsOnceUntilStopped) {
    GDK_SFXController* c = MakeController();
    c->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_TRUE(c->Initialized);
    EXPECT_EQ(Music(c).clip, c->MenusMusic);
    EXPECT_FLOAT_EQ(Music(c).volume, c->MenusMusicVolume);
    harness.StepSeconds(1.0);
    ASSERT_TRUE(Music(c).isPlaying());
    // Moved away from the volume set by the first call, so that a second call that set it again
    // would show.
    Music(c).volume = 0.3f;

    c->PlayMusicLoop(SoundType::MenusMusic);
    harness.Step();
    EXPECT_GT(Music(c).time(), 0.9f) << "the second call must not restart the track";
    EXPECT_FLOAT_EQ(Music(c).volume, 0.3f) << "nor reset its volume";

    // Stopping clears Initialized, and only then does a further request for the menu music start
    // it again.
    c->StopMusicLoop();
    EXPECT_FALSE(c->Initialized);
    harness.Step();
    EXPECT_FALSE(Music(c).isPlaying());
    c->PlayMusicLoop(SoundType::MenusMusic);
    harness.Step();
    EXPECT_TRUE(Music(c).isPlaying());
    EXPECT_LT(Music(c).time(), 0.2f) << "after a stop the menu music starts afresh";
}

TEST_F(SFXControllerTest, PlayMusicLoopPicksTheTrackOfEachMusicType) {
    GDK_SFXController* c = MakeController();
    const struct {
        SoundType type;
        AudioClipPtr expected;
    } cases[] = {{SoundType::GamePlayMusic, c->GamePlayMusic},
                 {SoundType::Home, c->GamePlayHomeMusic},
                 {SoundType::School, c->GameSchoolMusic}};
    for (const auto& k : cases) {
        // A value that is none of the controller's own, so any write to the volume would show.
        // Unlike the menu music, these tracks do not set one when nothing is fading.
        Music(c).volume = 0.42f;
        c->PlayMusicLoop(k.type);
        EXPECT_EQ(Music(c).clip, k.expected) << k.type;
        EXPECT_FLOAT_EQ(Music(c).volume, 0.42f) << k.type << ": the volume is left as it is";
        EXPECT_FALSE(c->Initialized) << k.type;
    }
    c->PlayMusicLoop(SoundType::Door);
    EXPECT_EQ(Music(c).clip, c->GameSchoolMusic) << "an effect type is no track";
}

TEST_F(SFXControllerTest, EffectsPlayTheirClipAndOthersReplayTheLastOne) {
    GDK_SFXController* c = MakeController();
    const struct {
        SoundType type;
        AudioClipPtr expected;
    } effects[] = {{SoundType::GameSplash, c->SplashScreen},
                   {SoundType::LevelComplete, c->LevelComplete},
                   {SoundType::LevelFailed, c->LevelFailed},
                   {SoundType::ButtonPressed, c->ButtonPress},
                   {SoundType::CountDown, c->CountDown},
                   {SoundType::VirtualItemPurchased, c->VirtualItemPurchase},
                   {SoundType::Door, c->Door},
                   {SoundType::GoodMorning, c->GoodMorning}};
    for (const auto& k : effects) {
        c->PlaySingleSFX(k.type);
        // Ruled out first, because a missing clip would otherwise match an empty source in the
        // next check.
        ASSERT_NE(k.expected, nullptr) << k.type;
        EXPECT_EQ(Effects(c).clip, k.expected) << k.type;
        EXPECT_TRUE(Effects(c).isPlaying()) << k.type;
    }
    // These types have no effect clip of their own, two of them given as bare numbers. The source
    // must keep the clip of the loop's last effect.
    for (SoundType other : {SoundType::VehicleDoor, SoundType::EnginStart, SoundType::MenusMusic, SoundType::Home,
                            static_cast<SoundType>(8), static_cast<SoundType>(99)}) {
        c->PlaySingleSFX(other);
        EXPECT_EQ(Effects(c).clip, c->GoodMorning) << other;
    }
    std::set<AudioClipPtr> steps;
    // The footstep can differ from call to call, so forty calls are gathered in a set. Comparing
    // whole sets catches both a variant that never comes up and a clip that does not belong there.
    for (int i = 0; i < 40; ++i) {
        c->PlaySingleSFX(SoundType::FootSteps);
        steps.insert(Effects(c).clip);
    }
    EXPECT_EQ(steps, std::set<AudioClipPtr>(c->Footsteps.begin(), c->Footsteps.end()))
        << "every footstep variant comes up, and nothing else";
}

TEST_F(SFXControllerTest, WithoutAnEarlierClipOrFootstepsNothingPlays) {
    GDK_SFXController* c = MakeController();
    // Nothing has been played yet, so there is no last clip to repeat, and with this list empty
    // there is no footstep to choose. Both calls have to cope with that.
    c->Footsteps.clear();
    c->PlaySingleSFX(SoundType::VehicleDoor);
    c->PlaySingleSFX(SoundType::FootSteps);
    harness.Step();
    EXPECT_EQ(Effects(c).clip, nullptr);
    EXPECT_FALSE(Effects(c).isPlaying());
}

// Each half of a cross-fade lasts SoundFadeDuration seconds of real time, whatever the game's time scale.
class CrossFadeTimeScaleTest : public SFXControllerTest, public ::testing::WithParamInterface<float> {};

TEST_P(CrossFadeTimeScaleTest, CompletesOnRealTime) {
    GDK_SFXController* c = MakeController();
    c->PlayMusicLoop(SoundType::MenusMusic);
    engine::Time::SetTimeScale(GetParam());
    harness.Step();  // the new scale applies from this frame

    c->CrossFadeMusicLoop(SoundType::School);
    std::vector<float> out, in;
    // The change of clip marks the middle of the fade. Volumes read before it go to out; the frame
    // that switches and those after it go to in.
    bool switched = false;
    // Both halves together take about 60 frames, so some 30 are left over in which the volume
    // rests at its target.
    for (int frame = 0; frame < 90; ++frame) {  // 1.5 s
        harness.Step();
        if (!switched && Music(c).clip == c->GameSchoolMusic) switched = true;
        (switched ? in : out).push_back(Music(c).volume);
    }
    ASSERT_TRUE(switched);
    // Out: 0.8 down to 0 in 0.5 s (30 frames); In: 0 up to 0.7 in the next 0.5 s.
    EXPECT_NEAR(static_cast<double>(out.size()), 30.0, 2.0);
    for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]);
    EXPECT_LT(out.back(), 0.1f);
    // Equal neighbours are allowed, because the volume stays level once the fade has ended.
    for (size_t i = 1; i < in.size(); ++i) EXPECT_GE(in[i], in[i - 1]);
    EXPECT_LT(in.front(), 0.1f) << "the new track starts from silence";
    EXPECT_FLOAT_EQ(in.back(), c->GamePlayVolume);
    EXPECT_TRUE(Music(c).isPlaying());
    EXPECT_TRUE(c->Initialized) << "only a cross-fade to the gameplay music clears it";
}

// A fade that followed game time would take a hundred times as long at 0.01 and would never end at
// 0, so these two values tell real time from scaled time.
INSTANTIATE_TEST_SUITE_P(TimeScales, CrossFadeTimeScaleTest, ::testing::Values(1.0f, 0.01f, 0.0f));

TEST_F(SFXControllerTest, CrossFadeToGameplayClearsInitializedAndTheLastRequestWins) {
    GDK_SFXController* c = MakeController();
    c->PlayMusicLoop(SoundType::MenusMusic);
    c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    EXPECT_FALSE(c->Initialized);
    // Each new request comes 0.2 s after the one before, inside the 0.5 s fade-out, so the earlier
    // fade has not yet changed the clip when it is replaced.
    harness.StepSeconds(0.2);
    c->CrossFadeMusicLoop(SoundType::Home);
    harness.StepSeconds(0.2);
    c->CrossFadeMusicLoop(SoundType::School);
    // Far longer than one complete fade, so an earlier one left running would have had time to
    // interfere.
    harness.StepSeconds(3.0);
    EXPECT_EQ(Music(c).clip, c->GameSchoolMusic) << "an earlier fade must not switch back later";
    EXPECT_FLOAT_EQ(Music(c).volume, c->GamePlayVolume);
}

TEST_F(SFXControllerTest, CrossFadeToATypeWithoutTrackLeavesTheMusicSilent) {
    GDK_SFXController* c = MakeController();
    c->PlayMusicLoop(SoundType::Home);
    // The type is an effect and has no track. The old music still fades out, and the source is
    // then left without a clip.
    c->CrossFadeMusicLoop(SoundType::ButtonPressed);
    harness.StepSeconds(1.5);
    EXPECT_EQ(Music(c).clip, nullptr);
    EXPECT_FALSE(Music(c).isPlaying());
}

TEST_F(SFXControllerTest, StopAndPlayEndARunningFade) {
    GDK_SFXController* c = MakeController();
    c->PlayMusicLoop(SoundType::MenusMusic);
    c->CrossFadeMusicLoop(SoundType::Home);
    // Still within the fade-out, so the stop comes before the fade would have started the new
    // track.
    harness.StepSeconds(0.2);
    c->StopMusicLoop();
    harness.StepSeconds(1.5);
    EXPECT_FALSE(Music(c).isPlaying()) << "the fade must not start the track again after a stop";

    c->CrossFadeMusicLoop(SoundType::Home);
    harness.StepSeconds(0.2);
    // PlayMusicLoop normally leaves the volume alone for this track. When it cuts off a fade it
    // must also bring back the full music volume, or the track would go on at whatever level the
    // fade had reached.
    c->PlayMusicLoop(SoundType::School);
    harness.StepSeconds(1.5);
    EXPECT_EQ(Music(c).clip, c->GameSchoolMusic);
    EXPECT_FLOAT_EQ(Music(c).volume, c->GamePlayVolume) << "not stuck at the fade's passing volume";
}

TEST_F(SFXControllerTest, PauseAndResumeTheMusic) {
    GDK_SFXController* c = MakeController();
    c->PlayMusicLoop(SoundType::GamePlayMusic);
    harness.StepSeconds(0.5);
    c->PauseMusicLoop();
    // Gives the pause a frame to take effect before the position is read.
    harness.Step();
    const float at = Music(c).time();
    harness.StepSeconds(1.0);
    EXPECT_FALSE(Music(c).isPlaying());
    EXPECT_FLOAT_EQ(Music(c).time(), at);
    c->ResumMusicLoop();
    harness.StepSeconds(0.5);
    EXPECT_TRUE(Music(c).isPlaying());
    // The track goes on from where it was paused: half a second played since then, with 0.05 s,
    // three frames, of tolerance.
    EXPECT_NEAR(Music(c).time(), at + 0.5f, 0.05f);
}

TEST(SFXControllerVolume, ZeroToOneMapsOntoTheMixersDecibels) {
    // The level is 20 × log10(volume), so 0.1 gives 20 × -1 = -20 dB and 0.0001 gives -80 dB. That
    // is also the floor for zero, negative values and NaN, for which the logarithm is of no use;
    // volumes above 1 are held at 0 dB.
    const struct {
        float volume;
        float decibels;
    } cases[] = {{1.0f, 0.0f},   {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0001f, -80.0f},
                 {0.0f, -80.0f}, {-1.0f, -80.0f},  {2.0f, 0.0f},   {std::numeric_limits<float>::quiet_NaN(), -80.0f}};
    for (const auto& k : cases)
        EXPECT_NEAR(GDK_SFXController::VolumeToDecibels(k.volume), k.decibels, 1e-3) << k.volume;
}

TEST_F(SFXControllerTest, SavedVolumesReachTheMixerWithoutABridge) {
    auto record = std::make_shared<SaveData>();
    record->MusicVolume = 0.5f;
    record->SFXVolume = 0.1f;
    // Set before the controller is made. With no bridge to announce the record, the controller has
    // to apply its volumes when it starts.
    SaveData::SetInstance(record);
    GDK_SFXController* c = MakeController();
    EXPECT_NEAR(Mixer(c, "MusicVolume"), -6.0206f, 1e-3);
    EXPECT_NEAR(Mixer(c, "SFXVolume"), -20.0f, 1e-3);
    // The sources are routed through the mixer's groups, so the values are what the player hears.
    ASSERT_NE(Music(c).outputAudioMixerGroup, nullptr);
    EXPECT_EQ(Music(c).outputAudioMixerGroup, c->SoundMixer->FindGroup("Music"));
    EXPECT_EQ(Effects(c).outputAudioMixerGroup, c->SoundMixer->FindGroup("SFX"));
    EXPECT_NEAR(Music(c).outputAudioMixerGroup->volumeDecibels(), -6.0206f, 1e-3);

    // The settings screen previews, then discards.
    c->SetMusicVolume(0.0f);
    // The setter must turn NaN away before converting it, because VolumeToDecibels would make it
    // -80 dB and silence the effects.
    c->SetSFXVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Mixer(c, "MusicVolume"), -80.0f);
    EXPECT_NEAR(Mixer(c, "SFXVolume"), -20.0f, 1e-3) << "a value that is not a number changes nothing";
    // The preview changed the mixer but not the record, so reading the record again brings back
    // the saved 0.5.
    c->LoadDefaultVolumes();
    EXPECT_NEAR(Mixer(c, "MusicVolume"), -6.0206f, 1e-3);
}

TEST_F(SFXControllerTest, WithoutARecordTheVolumesAreFull) {
    GDK_SFXController* c = MakeController();
    // With no record to read, a volume of 1 is used, which is 0 dB.
    EXPECT_FLOAT_EQ(Mixer(c, "MusicVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Mixer(c, "SFXVolume"), 0.0f);
}

TEST_F(SFXControllerTest, TheBridgeLoadsTheSaveFileAndItsEventBringsTheVolumes) {
    SaveData saved;
    saved.MusicVolume = 0.25f;
    saved.SFXVolume = 0.5f;
    // SaveProgress writes the current record, so the volumes are made current just long enough to
    // reach the file.
    SaveData::SetInstance(std::make_shared<SaveData>(saved));
    ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
    SaveData::SetInstance(nullptr);  // a new run: only the file knows the volumes
    // The hooks must be in place before the controller exists, because it subscribes and asks for
    // the initialisation when it starts.
    GDK_SFXController::SetGameBridge({&FakeBridge::Subscribe, &FakeBridge::Unsubscribe, &FakeBridge::InitializeGame});

    GDK_SFXController* c = MakeController();
    EXPECT_EQ(FakeBridge::initializeCalls, 1);
    // 20 × log10(0.25) = -12.0412, so the value has come all the way from the file to the mixer.
    EXPECT_NEAR(Mixer(c, "MusicVolume"), -12.0412f, 1e-3);
    EXPECT_NEAR(Mixer(c, "SFXVolume"), -6.0206f, 1e-3);
    EXPECT_TRUE(bridgeEvent.empty()) << "the controller answers the event once, then unsubscribes";

    // Moved away from the saved 0.25, so that a controller still listening would give itself away
    // by returning to about -12 dB at the next event.
    c->SetMusicVolume(1.0f);
    bridgeEvent.Invoke();  // a later initialisation, e.g. the gameplay layer enabled again
    EXPECT_FLOAT_EQ(Mixer(c, "MusicVolume"), 0.0f);
}

TEST_F(SFXControllerTest, AControllerDestroyedBeforeTheEventLeavesNoHandler) {
    // The initialisation does nothing here, so the event is not raised and the controller is left
    // waiting with its handler still registered.
    GDK_SFXController::SetGameBridge({&FakeBridge::Subscribe, &FakeBridge::Unsubscribe, [] {}});
    GDK_SFXController* c = MakeController();
    EXPECT_FALSE(bridgeEvent.empty());
    engine::Destroy(c->gameObject());
    // The destruction needs a frame to be carried out, and it is then that the handler has to be
    // removed.
    harness.Step();
    EXPECT_TRUE(bridgeEvent.empty());
    bridgeEvent.Invoke();  // must not reach the removed controller
}

TEST_F(SFXControllerTest, SecondControllerInANewSceneRemovesItselfAndTheMusicGoesOn) {
    // The first controller is made inside a loaded scene, so that replacing this scene really puts
    // its survival to the test.
    harness.LoadScene("Menu", [](engine::Scene&) { GDK_SFXController::Create(); });
    harness.Step();
    GDK_SFXController* first = GDK_SFXController::Instance();
    ASSERT_NE(first, nullptr);
    first->PlayMusicLoop(SoundType::MenusMusic);
    harness.StepSeconds(1.0);

    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) { GDK_SFXController::Create(); });
    engine::SceneManager::LoadScene("Game");
    // Two frames give the scene time to change and the second controller time to find the first
    // and remove itself.
    harness.Step(2);
    EXPECT_EQ(GDK_SFXController::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<GDK_SFXController>(true).size(), 1u);
    EXPECT_TRUE(first->BGAudioSource->isPlaying());
    // The track had played for a second before the change, so a position above 0.9 shows that it
    // ran on and was not started again.
    EXPECT_GT(first->BGAudioSource->time(), 0.9f);
}

}  // namespace
