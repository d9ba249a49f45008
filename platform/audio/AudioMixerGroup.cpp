/*
 * Keeps each group's volume as decibels and as a factor; either setter clamps its input and
 * updates both, and mixing needs only the factor.
 */
#include "platform/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string name, const AudioMixerGroup* parent)
    : mixer_(mixer), name_(std::move(name)), parent_(parent) {}

float AudioMixerGroup::DecibelsToGain(float decibels) {
    // The formula would give 0.0001 at -80 dB, not silence, so the floor is cut to exactly zero.
    if (decibels <= kMinDecibels) return 0.0f;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixerGroup::GainToDecibels(float gain) {
    // The logarithm of zero is minus infinity; silence maps to the floor instead.
    if (gain <= 0.0f) return kMinDecibels;
    return std::clamp(20.0f * std::log10(gain), kMinDecibels, kMaxDecibels);
}

bool AudioMixerGroup::SetVolumeDecibels(float decibels) {
    if (!std::isfinite(decibels)) return false;
    decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    decibels_.store(decibels, std::memory_order_relaxed);
    gain_.store(DecibelsToGain(decibels), std::memory_order_relaxed);
    return true;
}

bool AudioMixerGroup::SetLinearGain(float gain) {
    if (!std::isfinite(gain)) return false;
    // The upper limit of 10 equals +20 dB, so both setters cover the same range.
    gain = std::clamp(gain, 0.0f, 10.0f);
    gain_.store(gain, std::memory_order_relaxed);
    decibels_.store(GainToDecibels(gain), std::memory_order_relaxed);
    return true;
}

float AudioMixerGroup::EffectiveGain() const {
    float g = 1.0f;
    // Factors multiply up the tree: 0.5 below a master at 0.5 gives 0.25, and a master at 0
    // silences everything.
    for (const AudioMixerGroup* group = this; group; group = group->parent_) g *= group->linearGain();
    return g;
}

}  // namespace engine
