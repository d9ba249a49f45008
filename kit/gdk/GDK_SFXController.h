#pragma once
// GDK_SFXController is the kit's one audio component: a music source for the looping background tracks and
// an effects source for one-shot sounds, both chosen by sound-type number, cross-fades between tracks, and
// the player's music and effect volumes applied to the mixer. The first instance of a run becomes
// Instance() and survives scene loads; any later copy removes itself in Awake. Callers first ask the game
// bridge whether a controller exists; without one the game is silent.
//
// Volumes. The settings sliders and the save record hold volumes from 0 (silent) to 1 (full); the mixer's
// exposed "MusicVolume" and "SFXVolume" are in decibels. SetMusicVolume / SetSFXVolume convert with
// VolumeToDecibels: 20·log10(v), v clamped to [0.0001, 1], so 1 is 0 dB, 0.5 about -6 dB and 0 the mixer's
// -80 dB of silence. Handing the slider value over unconverted would make 0 mean 0 dB (full volume).
//
// Cross-fades run on real time, so they finish while the game is paused (time scale 0 or 0.01). The fade-out
// half takes the music from its current volume to silence, the track switches, and the fade-in half raises
// it to GamePlayVolume; each half lasts SoundFadeDuration seconds. A new cross-fade, PlayMusicLoop or
// StopMusicLoop ends a fade still running, so the track asked for last is the one that plays.
//
// Start-up. On its first tick the controller asks the game bridge to initialise the game, which loads the
// save record and raises the bridge's game-initialized event; InitializeController answers it and loads the
// saved volumes into the mixer. The bridge sits above the kit, so the game installs the two calls with
// SetGameBridge; without them the controller loads the volumes of whatever record is live on its own.
#include <memory>
#include <vector>

#include "kit/gdk/SoundType.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class Transform;
}

namespace OrvikInteractive::RozoVuvOze {

class GDK_SFXController : public engine::Component {
public:
    enum class FadeType { In = 0, Out = 1 };

    static constexpr const char* kMusicVolumeParameter = "MusicVolume";
    static constexpr const char* kSFXVolumeParameter = "SFXVolume";
    static constexpr float kMinimumVolume = 0.0001f;  // -80 dB, the mixer's silence

    // How the controller reaches the game bridge: `subscribe` adds controller->InitializeController to the
    // bridge's game-initialized event, `unsubscribe` removes it, `initializeGame` is the bridge's
    // InitializeGame(). All three are needed; null members mean no bridge.
    struct GameBridge {
        void (*subscribe)(GDK_SFXController* controller) = nullptr;
        void (*unsubscribe)(GDK_SFXController* controller) = nullptr;
        void (*initializeGame)() = nullptr;
    };
    static void SetGameBridge(GameBridge bridge);
    static GameBridge gameBridge();

    // The live controller, or null.
    static GDK_SFXController* Instance();

    // A ready controller object for a scene builder: an object named "GDK_SFXController" with a looping
    // music source and an effects source sent to the "Music" and "SFX" groups of a default decibel mixer, and
    // the synthesised game sounds. When a controller is already live, the new one removes itself: use
    // Instance() afterwards.
    static GDK_SFXController* Create(engine::Transform* parent = nullptr);

    float SoundFadeDuration = 0.5f;
    engine::AudioClipPtr SplashScreen, MenusMusic, GamePlayMusic, GamePlayHomeMusic, GameSchoolMusic, LevelComplete,
        LevelFailed, CountDown, Door, GoodMorning, ButtonPress, VirtualItemPurchase;
    std::vector<engine::AudioClipPtr> Footsteps;
    float MenusMusicVolume = 1.0f;
    float GamePlayVolume = 1.0f;
    engine::Ref<engine::AudioSource> BGAudioSource;
    engine::Ref<engine::AudioSource> SFXAudioSource;
    // Null: Awake makes a default decibel mixer and sends sources without a group to its two groups.
    std::shared_ptr<engine::AudioMixer> SoundMixer;
    bool Initialized = false;

    // Plays the type's effect on the effects source, cutting off the one still sounding. Types without an
    // effect of their own (music types, VehicleDoor, EnginStart, numbers without a member) replay the last
    // clip; FootSteps plays a random variant, or nothing while there are none.
    void PlaySingleSFX(SoundType type);
    // Starts a track at once: MenusMusic only while not Initialized (at MenusMusicVolume), GamePlayMusic,
    // Home and School at the current volume; other types do nothing.
    void PlayMusicLoop(SoundType type);
    // Fades the current track out, switches to the type's track and fades it in. A type without a track
    // leaves the music source silent.
    void CrossFadeMusicLoop(SoundType type);
    void StopMusicLoop();
    void PauseMusicLoop();
    void ResumMusicLoop();

    // Volumes from 0 to 1 (see above); a value that is not a number is refused with a log line.
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    // The saved MusicVolume and SFXVolume, or 1 and 1 while no save record is live.
    void LoadDefaultVolumes();
    // The bridge's game-initialized handler: loads the volumes, then unsubscribes itself.
    void InitializeController();

    // One cross-fade half on real time; an Out half goes on with the In half on the new track.
    engine::Routine FadeSwitchAudio(float timer, FadeType fadeType, engine::AudioClipPtr audio);

    // 20·log10 of the volume clamped to [kMinimumVolume, 1]: 0 dB down to -80 dB.
    static float VolumeToDecibels(float volume);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::AudioClipPtr TrackFor(SoundType type) const;
    void SetMixerVolume(const char* parameter, float volume);
    // Ends a running cross-fade; true when there was one.
    bool StopFade();

    engine::RoutineHandle fade_;
    bool subscribed_ = false;
};

}  // namespace OrvikInteractive::RozoVuvOze
