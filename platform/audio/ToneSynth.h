#pragma once
// A small synthesiser: single tones, chords, melodies written as note lists, and layers of those summed. The
// build's sound maker (tools/sound-maker) composes the game's music loops and effects with it and writes them
// as sound files, so the game ships files a sound designer can replace. Every note is shaped by an
// attack-decay-sustain-release envelope that ends at silence, so clips loop without clicks. Noise is seeded,
// so the same call always gives the same clip.
//
//     ToneSynth synth;
//     auto lead = synth.Melody("School lead", Waveform::Square, "E4:1 G4:1 C5:2 R:1 C4+E4+G4:3", 120.0f);
//     auto bass = synth.Melody("School bass", Waveform::Triangle, "C2:4 G2:4", 120.0f);
//     auto music = ToneSynth::Layer("School", {lead, bass});
//     auto click = synth.Tone("Button", Waveform::Sine, 880.0f, 0.08f, {0.002f, 0.02f, 0.3f, 0.03f});
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

// Seconds, except sustain, a level from 0 to 1. When a note is shorter than attack + decay + release, the
// three are shortened in proportion.
struct Envelope {
    float attack = 0.01f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
};

// One step of a melody: a pitch such as "A4", "F#3" or "Bb2", several joined with '+' for a chord, or "R"
// for a rest; its length in beats.
struct SynthNote {
    std::string pitch;
    float beats = 1.0f;
};

class ToneSynth {
public:
    static constexpr float kMaxSeconds = 600.0f;

    int sampleRate = 44100;
    uint32_t noiseSeed = 0x9E3779B9u;

    // A mono clip of one tone. For noise, `frequencyHz` is how often the noise takes a new value (lower is
    // duller). Null, with the reason logged, for a bad frequency, length or rate.
    AudioClipPtr Tone(std::string name, Waveform waveform, float frequencyHz, float seconds, Envelope envelope = {},
                      float amplitude = 0.5f) const;
    // The tones sounded together, each at amplitude / count.
    AudioClipPtr Chord(std::string name, Waveform waveform, const std::vector<float>& frequenciesHz, float seconds,
                       Envelope envelope = {}, float amplitude = 0.5f) const;
    AudioClipPtr Melody(std::string name, Waveform waveform, const std::vector<SynthNote>& notes, float beatsPerMinute,
                        Envelope envelope = {}, float amplitude = 0.5f) const;
    // The same from text: notes separated by spaces, each "<pitch>:<beats>" (beats default 1), e.g.
    // "C4:1 E4 G4:2 R:0.5 C4+E4+G4:4".
    AudioClipPtr Melody(std::string name, Waveform waveform, std::string_view notes, float beatsPerMinute,
                        Envelope envelope = {}, float amplitude = 0.5f) const;

    // Sums mono clips of one sample rate (the result is as long as the longest), limited to [-1, 1].
    static AudioClipPtr Layer(std::string name, const std::vector<AudioClipPtr>& clips);

    // Equal-tempered frequency of a pitch name, A4 = 440 Hz; nothing for a malformed name.
    static std::optional<float> NoteFrequency(std::string_view pitch);
    static bool ParseNotes(std::string_view text, std::vector<SynthNote>& out, std::string* error = nullptr);
};

}  // namespace engine
