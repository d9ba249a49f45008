#pragma once
// GameSounds is the game's set of sound clips, synthesised with the ToneSynth at start-up so the game ships
// and downloads no sound files: four short music loops (menu, gameplay, the drive from home, the school
// walk) and the effects, one per sound type with a clip of its own, plus four footstep variants. The clips
// are immutable; Shared() makes the set once per process and every audio controller of the run plays the
// same clips. AssignTo() fills a controller's clip fields, which is all a scene builder has to do with it.
//
// The vehicle-door and engine-start clips have no slot on the audio controller (it replays its last effect
// for those types); they are here for the driving stage's own sources.
#include <vector>

#include "kit/gdk/SoundType.h"
#include "platform/audio/AudioClip.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_SFXController;

class GameSounds {
public:
    // Plenty for synthesised tones; the mixer resamples to the device.
    static constexpr int kSampleRate = 22050;

    engine::AudioClipPtr SplashScreen;
    engine::AudioClipPtr MenusMusic;
    engine::AudioClipPtr GamePlayMusic;
    engine::AudioClipPtr GamePlayHomeMusic;
    engine::AudioClipPtr GameSchoolMusic;
    engine::AudioClipPtr LevelComplete;
    engine::AudioClipPtr LevelFailed;
    engine::AudioClipPtr CountDown;
    engine::AudioClipPtr Door;
    engine::AudioClipPtr GoodMorning;
    engine::AudioClipPtr ButtonPress;
    engine::AudioClipPtr VirtualItemPurchase;
    engine::AudioClipPtr VehicleDoor;
    engine::AudioClipPtr EnginStart;
    std::vector<engine::AudioClipPtr> Footsteps;

    // Renders every clip. A clip the synthesiser refuses stays null (the synthesiser logs why). With
    // `inBackground` the clips come back at once, deferred, and their samples are made off this thread, the
    // splash chime first (ToneSynth::background); they are the same samples.
    static GameSounds Synthesize(int sampleRate = kSampleRate, bool inBackground = false);
    // The set of this process, made on first use, in the background: start-up never waits for the music.
    static const GameSounds& Shared();

    // The clip a sound type stands for: the music track of a music type, the effect of an effect type, the
    // first footstep for FootSteps; null for a number without a member.
    engine::AudioClipPtr ClipFor(SoundType type) const;
    // True when every clip, and at least one footstep, was made.
    bool complete() const;

    // Sets the controller's clip fields (tracks, effects, footsteps) to this set's clips.
    void AssignTo(GDK_SFXController& controller) const;
};

}  // namespace OrvikInteractive::RozoVuvOze
