#pragma once
// The game's sounds as composed for the ToneSynth: four short music loops (menu, gameplay, the drive from home,
// the school walk), one effect per sound type that has a clip of its own, and footstep variants. The sound
// maker writes each as "<name>.wav"; the game's GameSounds reads them by the same names. A sound designer who
// replaces a file replaces the sound; nothing in the game has to change.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace soundmaker {

struct NamedClip {
    std::string name;           // the file's stem
    engine::AudioClipPtr clip;  // null when the synthesiser refused it (it logs why)
};

// Plenty for synthesised tones; the mixer resamples to the device.
constexpr int kSampleRate = 22050;
constexpr int kFootstepCount = 4;

// Every clip, in a fixed order; the same samples on every call.
std::vector<NamedClip> ComposeGameSounds(int sampleRate = kSampleRate);

}  // namespace soundmaker
