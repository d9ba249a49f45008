#pragma once
// One bus of an AudioMixer ("Master", "Music", "SFX"): sources send their output to a group, and a group's
// gain applies on top of its parent's. The gain is set in decibels on the game's thread and read by the mixer
// on the audio thread, so it is kept in an atomic.
#include <atomic>
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    static constexpr float kMinDecibels = -80.0f;  // and below: silence
    static constexpr float kMaxDecibels = 20.0f;

    AudioMixerGroup(AudioMixer* mixer, std::string name, const AudioMixerGroup* parent);

    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    const AudioMixerGroup* parent() const { return parent_; }

    float volumeDecibels() const { return decibels_.load(std::memory_order_relaxed); }
    // Clamped to [kMinDecibels, kMaxDecibels]; a non-finite value is refused (false).
    bool SetVolumeDecibels(float decibels);
    // A linear factor in [0, 10] instead of decibels; false for a non-finite value.
    bool SetLinearGain(float gain);
    float linearGain() const { return gain_.load(std::memory_order_relaxed); }
    // This group's gain times its parents'.
    float EffectiveGain() const;

    static float DecibelsToGain(float decibels);
    static float GainToDecibels(float gain);

private:
    AudioMixer* mixer_;
    std::string name_;
    const AudioMixerGroup* parent_;
    std::atomic<float> decibels_{0.0f};
    std::atomic<float> gain_{1.0f};
};

}  // namespace engine
