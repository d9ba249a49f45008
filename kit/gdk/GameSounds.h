#pragma once
// GameSounds is the game's set of sound clips, read from the WAV files under "Classday/Sounds/" of the
// resources (the build's sound maker writes them; a sound designer may replace any): four short music loops
// (menu, gameplay, the drive from home, the school walk) and the effects, one per sound type with a clip of
// its own, plus four footstep variants. Only the files' headers are read at start-up; a clip's samples are
// read when a source first plays it. A missing or broken file is a log line and silence, never a stop.
//
// The clips are immutable; Shared() makes the set once per process and every audio controller of the run
// plays the same clips. AssignTo() fills a controller's clip fields, which is all a scene builder has to do.
// The vehicle-door and engine-start clips have no slot on the audio controller (it replays its last effect
// for those types); they are here for the driving stage's own sources.
#include <string>
#include <vector>

#include "kit/gdk/SoundType.h"
#include "platform/audio/AudioClip.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_SFXController;

class GameSounds {
public:
    static constexpr const char* kFolder = "Classday/Sounds/";
    static constexpr int kFootstepCount = 4;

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

    // Opens every file of `folder` (a resource path ending in '/'). A clip whose file is missing or unusable
    // stays null, with a log line naming the file.
    static GameSounds Load(const std::string& folder = kFolder);
    // The set of this process, loaded on first use.
    static const GameSounds& Shared();

    // The clip a sound type stands for: the music track of a music type, the effect of an effect type, the
    // first footstep for FootSteps; null for a number without a member.
    engine::AudioClipPtr ClipFor(SoundType type) const;
    // True when every clip, and every footstep, was found.
    bool complete() const;

    // Sets the controller's clip fields (tracks, effects, footsteps) to this set's clips.
    void AssignTo(GDK_SFXController& controller) const;
};

}  // namespace OrvikInteractive::RozoVuvOze
