/*
 * Passes playback calls on to the AudioSystem, which holds the voices; the source itself keeps
 * only its settings and a pending time for when no voice answers. It registers in Awake and is
 * removed in OnDestroy, and again in the destructor.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
// Null when no engine is current, in which case playback calls do nothing and isPlaying() is
// false.
AudioSystem* System() {
    return Engine::HasCurrent() ? &AudioSystem::Get() : nullptr;
}
}  // namespace

AudioSource::~AudioSource() {
    // Voices are keyed by the source's address; none may outlive it.
    if (Engine::HasCurrent())
        if (auto* s = Engine::Current().GetService<AudioSystem>()) s->Remove(this);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string(what) + ": Can not play a disabled audio source" +
                 (gameObject() ? " ('" + gameObject()->name + "')" : std::string()));
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("AudioSource.Play")) return;
    if (auto* s = System()) s->Play(*this);
}

void AudioSource::Stop() {
    // Cleared so that time() falls back to 0, not to an earlier SetTime, once the system has no
    // position for this source.
    pendingTime_ = 0.0f;
    if (auto* s = System()) s->Stop(*this);
}

void AudioSource::Pause() {
    if (auto* s = System()) s->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (auto* s = System()) s->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Log::Warning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    // Checked after the clip, so a null clip on a disabled source logs only the null warning.
    if (!CanPlay("AudioSource.PlayOneShot")) return;
    if (auto* s = System()) s->PlayOneShot(*this, std::move(oneShotClip), volumeScale);
}

bool AudioSource::isPlaying() const {
    auto* s = System();
    return s && s->IsPlaying(*this);
}

float AudioSource::time() const {
    double seconds = 0.0;
    if (auto* s = System(); s && s->Position(*this, seconds)) return static_cast<float>(seconds);
    return pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    seconds = std::max(0.0f, seconds);
    // The system gets the first say; only if it declines is the time kept here, limited to the
    // clip: 3 s on a 2 s clip becomes 2.
    if (auto* s = System(); s && s->Seek(*this, seconds)) return;
    pendingTime_ = clip ? std::min(seconds, clip->length()) : seconds;
}

void AudioSource::Awake() {
    if (auto* s = System()) s->Register(this);
}

void AudioSource::OnEnable() {
    // Runs on every enable, so switching a source off and on starts its clip again.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (auto* s = System()) s->Remove(this);
}

}  // namespace engine
