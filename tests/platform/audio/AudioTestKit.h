#pragma once
// Shared pieces of the audio tests: constant-valued clips (so a mixed sample reads back as a gain), a source
// on a fresh object, and mixing a block straight from the audio system the way a device callback would.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"

namespace audiotest {

constexpr int kRate = 8000;

inline engine::AudioClipPtr Constant(float seconds, float value = 0.5f, int channels = 1, const char* name = "dc") {
    std::vector<float> s(static_cast<size_t>(seconds * kRate) * static_cast<size_t>(channels), value);
    return engine::AudioClip::Create(name, std::move(s), channels, kRate);
}

inline engine::AudioSource* MakeSource(engine::AudioClipPtr clip, bool loop = false) {
    auto* src = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->clip = std::move(clip);
    src->loop = loop;
    return src;
}

// Mixes `frames` frames and returns the first output channel of the last frame.
inline float MixLast(int frames = 16) {
    auto& sys = engine::AudioSystem::Get();
    std::vector<float> out(static_cast<size_t>(frames * sys.channels()));
    sys.Mix(out.data(), frames);
    return out[static_cast<size_t>((frames - 1) * sys.channels())];
}

}  // namespace audiotest
