/*
 * Plays the game's music and sound effects through two audio sources and sets their loudness on a
 * mixer. Start either loads the saved volumes directly or, when a complete game bridge is set,
 * subscribes and lets the bridge's initialize event load them. Effects replace each other's clip
 * on one source. Music either switches at once in PlayMusicLoop or passes through the
 * FadeSwitchAudio coroutine, and both paths share the source's volume, so a running fade is
 * stopped before either takes over. Initialized remembers that the menu music has been started.
 */
#include "kit/gdk/GDK_SFXController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/gdk/GameSounds.h"
#include "kit/gdk/LiveInstance.h"
#include "kit/gdk/SaveData.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace OrvikInteractive::RozoVuvOze {

using Shared::SharedUtils;

namespace {

// A function-local static holds the bridge, so it is shared by all controllers and outlives each
// of them. SetGameBridge has to run before Start, which decides once whether to subscribe.
GDK_SFXController::GameBridge& Bridge() {
    static GDK_SFXController::GameBridge bridge;
    return bridge;
}

bool Complete(const GDK_SFXController::GameBridge& b) {
    return b.subscribe && b.unsubscribe && b.initializeGame;
}

}  // namespace

void GDK_SFXController::SetGameBridge(GameBridge bridge) {
    Bridge() = bridge;
}
GDK_SFXController::GameBridge GDK_SFXController::gameBridge() {
    return Bridge();
}

GDK_SFXController* GDK_SFXController::Instance() {
    return LiveInstance<GDK_SFXController>::Get();
}

GDK_SFXController* GDK_SFXController::Create(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("GDK_SFXController", parent);
    auto* music = go->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    auto* effects = go->AddComponent<engine::AudioSource>();
    effects->playOnAwake = false;
    // Awake (now, or when the scene build closes) makes the mixer and routes both sources to it.
    auto* controller = go->AddComponent<GDK_SFXController>();
    controller->BGAudioSource = music;
    controller->SFXAudioSource = effects;
    // The music sits under the effects so greetings and doors carry over it.
    controller->MenusMusicVolume = 0.8f;
    controller->GamePlayVolume = 0.7f;
    GameSounds::Shared().AssignTo(*controller);
    return controller;
}

void GDK_SFXController::Awake() {
    // A copy that fails to claim the live slot leaves here, before it creates a mixer or touches
    // the sources.
    if (!LiveInstance<GDK_SFXController>::Claim(this)) return;
    if (!SoundMixer) SoundMixer = engine::AudioMixer::CreateDefault();
    auto route = [this](engine::AudioSource* source, const char* group) {
        // A source that already has an output group keeps it; only unrouted ones are sent to the
        // mixer's group.
        if (source && !source->outputAudioMixerGroup) source->outputAudioMixerGroup = SoundMixer->FindGroup(group);
    };
    route(BGAudioSource.get(), "Music");
    route(SFXAudioSource.get(), "SFX");
}

void GDK_SFXController::Start() {
    GameBridge bridge = Bridge();
    if (!Complete(bridge)) {
        InitializeController();
        return;
    }
    bridge.subscribe(this);
    // Set before initializeGame, because the event can reach InitializeController during that
    // call, and it unsubscribes only when this flag is true. Set afterwards, the flag would claim
    // a subscription while the handler had skipped removing it.
    subscribed_ = true;
    // Raises the game-initialized event, which lands in InitializeController.
    bridge.initializeGame();
}

void GDK_SFXController::OnDestroy() {
    // The bridge outlives scenes; it must not call a controller that is gone.
    if (subscribed_ && Bridge().unsubscribe) Bridge().unsubscribe(this);
    subscribed_ = false;
    LiveInstance<GDK_SFXController>::Release(this);
}

// Acts once per subscription: after loading the volumes it unsubscribes, so a later initialize
// event does not reset them. Start also calls it directly without a complete bridge, and then
// there is nothing to unsubscribe.
void GDK_SFXController::InitializeController() {
    LoadDefaultVolumes();
    if (subscribed_ && Bridge().unsubscribe) Bridge().unsubscribe(this);
    subscribed_ = false;
}

// All effects share one source, so a new effect takes the place of the one before it. Footsteps
// pick a random clip from their list so that steps vary.
void GDK_SFXController::PlaySingleSFX(SoundType type) {
    engine::AudioSource* source = SFXAudioSource.get();
    if (!source) return;
    switch (type) {
        case SoundType::GameSplash:
            source->clip = SplashScreen;
            break;
        case SoundType::LevelComplete:
            source->clip = LevelComplete;
            break;
        case SoundType::LevelFailed:
            source->clip = LevelFailed;
            break;
        case SoundType::ButtonPressed:
            source->clip = ButtonPress;
            break;
        case SoundType::CountDown:
            source->clip = CountDown;
            break;
        case SoundType::VirtualItemPurchased:
            source->clip = VirtualItemPurchase;
            break;
        case SoundType::Door:
            source->clip = Door;
            break;
        case SoundType::GoodMorning:
            source->clip = GoodMorning;
            break;
        case SoundType::FootSteps:
            // Some other effect replayed as a footstep would be worse than a silent step.
            if (Footsteps.empty()) return;
            source->clip = Footsteps[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Footsteps.size())))];
            break;
        default:
            break;  // no effect of its own: the last clip again
    }
    source->Play();
}

// Gives null for a type that is not music; a cross-fade to such a type fades the current track out
// and ends in silence.
engine::AudioClipPtr GDK_SFXController::TrackFor(SoundType type) const {
    switch (type) {
        case SoundType::MenusMusic:
            return MenusMusic;
        case SoundType::GamePlayMusic:
            return GamePlayMusic;
        case SoundType::Home:
            return GamePlayHomeMusic;
        case SoundType::School:
            return GameSchoolMusic;
        default:
            return nullptr;
    }
}

void GDK_SFXController::PlayMusicLoop(SoundType type) {
    engine::AudioSource* music = BGAudioSource.get();
    switch (type) {
        case SoundType::MenusMusic:
            // The menu music keeps playing across reloads of the menu.
            if (Initialized) return;
            StopFade();
            if (music) music->volume = MenusMusicVolume;
            Initialized = true;
            break;
        case SoundType::GamePlayMusic:
        case SoundType::Home:
        case SoundType::School:
            // A fade cut short would leave the new track at a fade's passing volume.
            if (StopFade() && music) music->volume = GamePlayVolume;
            break;
        default:
            return;
    }
    if (!music) return;
    music->clip = TrackFor(type);
    music->Play();
}

void GDK_SFXController::CrossFadeMusicLoop(SoundType type) {
    // Clearing the flag lets the next request for menu music start its track again; left set,
    // PlayMusicLoop would return early.
    if (type == SoundType::GamePlayMusic) Initialized = false;
    // Two fades at once would both write the source's volume. The new one starts from the volume
    // the old one reached, so there is no jump.
    StopFade();
    fade_ = StartCoroutine(FadeSwitchAudio(SoundFadeDuration, FadeType::Out, TrackFor(type)));
}

void GDK_SFXController::StopMusicLoop() {
    // A fade left running would call Play when it reached its switch and bring the music back
    // after the stop.
    StopFade();
    if (engine::AudioSource* music = BGAudioSource.get()) music->Stop();
    Initialized = false;
}

void GDK_SFXController::PauseMusicLoop() {
    if (engine::AudioSource* music = BGAudioSource.get()) music->Pause();
}

void GDK_SFXController::ResumMusicLoop() {
    if (engine::AudioSource* music = BGAudioSource.get()) music->UnPause();
}

// Tells the caller whether a fade was really cut short, which PlayMusicLoop uses to decide if the
// volume needs restoring.
bool GDK_SFXController::StopFade() {
    if (!fade_.IsRunning()) return false;
    StopCoroutine(fade_);
    fade_ = {};
    return true;
}

// Runs the loop body twice for a cross-fade: the first pass lowers the volume to 0 and swaps the
// clip, the second raises it to GamePlayVolume. Started with FadeType::In it makes only the second
// pass, on the current clip. The timer argument covers the first pass; the second takes
// SoundFadeDuration.
engine::Routine GDK_SFXController::FadeSwitchAudio(float timer, FadeType fadeType, engine::AudioClipPtr audio) {
    for (;;) {
        engine::AudioSource* music = BGAudioSource.get();
        const float start = fadeType == FadeType::Out ? (music ? music->volume : 1.0f) : 0.0f;
        const float target = fadeType == FadeType::Out ? 0.0f : GamePlayVolume;
        const double began = engine::Time::unscaledTime();
        // A half of no length (or a broken one) is over at once instead of dividing by zero.
        const bool instant = !(timer > 0.0f) || !std::isfinite(timer);
        float progress = instant ? 1.0f : 0.0f;
        if (music) music->volume = start + (target - start) * progress;
        while (progress < 1.0f) {
            // Real time: the fade goes on while the game is paused.
            co_await engine::WaitForSecondsRealtime{0.0f};
            // Progress follows elapsed time, not frame count, and the cap at 1 makes the fade end
            // exactly on target. Fading out from 0.8 over 2 seconds, 0.5 seconds give progress
            // 0.25 and volume 0.8 - 0.8 * 0.25 = 0.6.
            progress = std::min(1.0f, static_cast<float>((engine::Time::unscaledTime() - began) / timer));
            // The source is looked up again after each wait, since it may have been destroyed
            // while the coroutine was suspended.
            if ((music = BGAudioSource.get())) music->volume = start + (target - start) * progress;
        }
        if (fadeType == FadeType::In) break;
        if ((music = BGAudioSource.get())) {
            // Without a track, Play stops the old one: the source is left silent.
            music->clip = audio;
            music->Play();
        }
        fadeType = FadeType::In;
        timer = SoundFadeDuration;
    }
}

float GDK_SFXController::VolumeToDecibels(float volume) {
    if (!(volume > kMinimumVolume)) return 20.0f * std::log10(kMinimumVolume);
    return 20.0f * std::log10(std::min(volume, 1.0f));
}

void GDK_SFXController::SetMixerVolume(const char* parameter, float volume) {
    // A rejected value leaves the mixer at its previous level, where VolumeToDecibels would have
    // turned NaN into near silence and infinity into full volume.
    if (!std::isfinite(volume)) {
        SharedUtils::ShowWarning_GDK(std::string("Ignoring a volume that is not a number for ") + parameter);
        return;
    }
    if (!SoundMixer) {
        SharedUtils::ShowWarning_GDK(std::string("No audio mixer to set ") + parameter + " on");
        return;
    }
    if (!SoundMixer->SetFloat(parameter, VolumeToDecibels(volume)))
        SharedUtils::ShowWarning_GDK(std::string("The audio mixer does not expose ") + parameter);
}

void GDK_SFXController::SetMusicVolume(float volume) {
    SetMixerVolume(kMusicVolumeParameter, volume);
}
void GDK_SFXController::SetSFXVolume(float volume) {
    SetMixerVolume(kSFXVolumeParameter, volume);
}

void GDK_SFXController::LoadDefaultVolumes() {
    std::shared_ptr<SaveData> record = SaveData::Instance();
    // Without a save record both volumes fall back to 1, which is 0 dB on the mixer.
    SetMusicVolume(record ? record->MusicVolume : 1.0f);
    SetSFXVolume(record ? record->SFXVolume : 1.0f);
}

}  // namespace OrvikInteractive::RozoVuvOze
