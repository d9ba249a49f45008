#pragma once
// The audio server of the engine: it keeps the voices of every playing source, mixes them through their mixer
// groups for the output backend, and tells sources what has been played. The null backend is chosen at start;
// the app may swap in a device backend, whose callback thread then calls Mix.
//
// Threads: the voice list, the listener state and the voices' settings are guarded by one mutex that the
// game's thread takes for each source operation and the output takes for each Mix, so a device can pull
// samples at any time. Mixer group gains are atomics and read without it. Clips are immutable and shared.
//
// Frame hooks: OnFrameStart lets the backend play the real time since the last frame (the null backend moves
// playback on; a device ignores it) and releases finished voices; OnRender hands the sources' field changes
// of this frame to their voices.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace engine {

class AudioSource;

class AudioSystem : public IEngineSystem, public IAudioStream {
public:
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kDefaultChannels = 2;
    // More voices than this at once: a new one-shot takes the place of the oldest one-shot.
    static constexpr size_t kMaxVoices = 64;

    AudioSystem();
    ~AudioSystem() override;

    // The service of the running engine, made (with the null backend) on first use.
    static AudioSystem& Get();

    // Moves output to `backend` (null: the null backend); playing voices carry on through it. When it fails to
    // open, the previous backend is opened again and false is returned.
    bool SetBackend(std::unique_ptr<IAudioBackend> backend, int sampleRate = kDefaultSampleRate,
                    int channels = kDefaultChannels);
    const IAudioBackend& backend() const { return *backend_; }
    int sampleRate() const;
    int channels() const;

    // IAudioStream: what the backend pulls.
    void Mix(float* out, int frames) override;
    void Advance(int64_t frames) override;

    bool listenerPaused() const;
    void SetListenerPaused(bool paused);
    float listenerVolume() const;
    void SetListenerVolume(float volume);

    size_t voiceCount() const;

    void OnFrameStart() override;
    void OnRender() override;

private:
    friend class AudioSource;
    struct Voice {
        const AudioSource* source = nullptr;  // identity only; never dereferenced by the mixer
        bool oneShot = false;
        AudioClipPtr clip;
        double position = 0.0;  // in clip frames
        float volume = 1.0f, scale = 1.0f, pitch = 1.0f;
        bool loop = false, mute = false, paused = false, ignoreListenerPause = false;
        std::shared_ptr<AudioMixerGroup> group;
        uint64_t serial = 0;
        bool finished = false;
    };

    // Called by AudioSource on the game's thread.
    void Register(AudioSource* source);
    void Play(AudioSource& source);
    void PlayOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale);
    void Stop(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    bool Position(const AudioSource& source, double& seconds) const;  // false without a main voice
    bool Seek(const AudioSource& source, double seconds);             // false without a main voice
    void Remove(const AudioSource* source);

    void ApplySettings(const AudioSource& source, Voice& v) const;
    Voice* MainVoice(const AudioSource& source);
    const Voice* MainVoice(const AudioSource& source) const;
    bool Held(const Voice& v) const;
    void Render(Voice& v, float* out, int frames, int channels, double step, float gain) const;
    void ReapLocked();

    std::unique_ptr<IAudioBackend> backend_;
    int requestedRate_ = kDefaultSampleRate;
    int requestedChannels_ = kDefaultChannels;
    std::vector<Ref<AudioSource>> sources_;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<Voice> released_;  // finished voices, freed on the game's thread rather than the device's
    bool listenerPaused_ = false;
    float listenerVolume_ = 1.0f;
    int mixRate_ = kDefaultSampleRate;  // the format the backend opened
    int mixChannels_ = kDefaultChannels;
    uint64_t nextSerial_ = 1;
};

}  // namespace engine
