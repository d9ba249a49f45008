/*
 * Turns pitches, lengths and envelopes into mono sample buffers and wraps them in AudioClips. The
 * tone, chord and melody calls check their input and lay it out as NotePlans; Finish then renders
 * the plans one after another into a single buffer, adding the voices of a note on top of each
 * other. Text melodies go through ParseNotes and then the same note-list path, while Layer adds up
 * clips that already exist. Input that fails a check is logged and gives a null clip before any
 * sample is computed.
 */
#include "platform/audio/ToneSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// An xorshift step: the state is both advanced and returned. A state of 0 would stay 0 for ever,
// so noise needs a nonzero seed.
uint32_t NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Oscillator(Waveform w, double phase) {  // phase in cycles, [0, 1)
    switch (w) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5 and falls back: phase 0.25 gives 0, and 0.75
            // gives 3 - 3 = 0.
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Waveform::Sawtooth:
            return static_cast<float>(2.0 * phase - 1.0);
        case Waveform::Noise:
            return 0.0f;
    }
    return 0.0f;
}

// An envelope fitted to a note of `length` seconds: the phases shrink together when they do not fit.
struct NoteEnvelope {
    double a, d, r, sustain, length;
    NoteEnvelope(const Envelope& e, double noteLength) : length(noteLength) {
        a = std::max(0.0f, e.attack);
        d = std::max(0.0f, e.decay);
        r = std::max(0.0f, e.release);
        const double total = a + d + r;
        if (total > length && total > 0.0) {
            // Default times of 0.01, 0.05 and 0.05 s add up to 0.11 s; a note of 0.055 s gives k =
            // 0.5, so they become 0.005, 0.025 and 0.025 s and leave no sustained part.
            const double k = length / total;
            a *= k;
            d *= k;
            r *= k;
        }
        sustain = std::clamp(static_cast<double>(e.sustain), 0.0, 1.0);
    }
    // The level at `t` seconds into the note.
    float At(double t) const {
        double level;
        // A zero attack or decay is not divided by: the comparison that guards its branch is then
        // false for every t from 0 up.
        if (t < a)
            level = t / a;
        else if (t < a + d)
            level = 1.0 - (1.0 - sustain) * (t - a) / d;
        else
            level = sustain;
        // Release scales whatever level was reached: halfway through it, a sustain of 0.8 gives
        // 0.4. With no release the note stops at its level.
        if (r > 0.0 && t > length - r) level *= std::max(0.0, (length - t) / r);
        return static_cast<float>(level);
    }
};

bool BadNumber(float v) {
    return !std::isfinite(v);
}

// One note of a clip, laid out and checked: its voices, its length and its noise seed.
struct NotePlan {
    std::vector<float> frequencies;  // none for a rest
    float seconds;
    uint32_t seed;
};

// Rounds to the nearest frame. The planners and RenderNote both count with it, so the space
// reserved matches what is appended; 0.08 s at 44100 Hz is 3528 frames.
size_t FramesOf(float seconds, int sampleRate) {
    return static_cast<size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
}

// Logs and refuses a voice the rate cannot carry (noise may change value at any rate).
bool Playable(const std::string& name, Waveform waveform, const std::vector<float>& frequencies, int sampleRate) {
    for (float f : frequencies) {
        // Tones must stay below half the sample rate, since higher ones would alias: at 44100 Hz,
        // 22050 Hz is already refused. This also keeps their phase step under 0.5, which AddVoice
        // relies on.
        if (BadNumber(f) || f <= 0.0f || (waveform != Waveform::Noise && f >= sampleRate * 0.5f)) {
            Log::Error("ToneSynth '" + name + "': frequency " + std::to_string(f) + " Hz cannot be played at " +
                       std::to_string(sampleRate) + " Hz");
            return false;
        }
    }
    return true;
}

// Adds one voice of a note to `out`. One loop per waveform, so the waveform is chosen once per voice rather than
// once per sample; the arithmetic, and so every sample, is the same as choosing it per sample.
template <Waveform W>
void AddVoice(double step, uint32_t noise, float gain, const float* levels, float* out, size_t frames) {
    double phase = 0.0;
    float held = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        float v;
        if constexpr (W == Waveform::Noise) {
            if (i == 0 || phase >= 1.0) {
                // A noise step may exceed 1, so all whole cycles are removed at once: a step of
                // 2.5 takes the phase to 2.5, then back to 0.5.
                phase -= std::floor(phase);
                held = static_cast<float>(NextNoise(noise) / 4294967295.0 * 2.0 - 1.0);
            }
            v = held;
            phase += step;
        } else {
            v = Oscillator(W, phase);
            phase += step;
            // One subtraction is enough because Playable keeps the step below 0.5.
            if (phase >= 1.0) phase -= 1.0;
        }
        out[i] += v * gain * levels[i];
    }
}

// Appends one checked note to `out`. Pure computation, so it may run on any thread.
void RenderNote(Waveform waveform, const NotePlan& note, const Envelope& envelope, float amplitude, int sampleRate,
                std::vector<float>& out) {
    const double length = note.seconds;
    const size_t frames = FramesOf(note.seconds, sampleRate);
    const size_t start = out.size();
    // The new part starts at zero because voices are added to it; a rest needs nothing more.
    // Growing the buffer can move it, so the write pointer is taken from data() only afterwards.
    out.resize(start + frames, 0.0f);
    if (note.frequencies.empty()) return;  // a rest
    // Dividing by the voice count keeps the sum of all voices within the amplitude: three at 0.5
    // get about 0.167 each.
    const float gain = std::clamp(amplitude, 0.0f, 1.0f) / static_cast<float>(note.frequencies.size());
    // The note's envelope, once for all its voices.
    const NoteEnvelope shape(envelope, length);
    // One scratch buffer per thread, kept between notes to save allocations. Every element in use
    // is rewritten below, so nothing carries over.
    thread_local std::vector<float> levels;
    levels.resize(frames);
    for (size_t i = 0; i < frames; ++i) levels[i] = shape.At(static_cast<double>(i) / sampleRate);
    for (float f : note.frequencies) {
        const double step = f / static_cast<double>(sampleRate);
        // A zero state would make the generator stick at 0, so 1 stands in. Each voice starts from
        // the same seed; noise voices of one chord therefore step through the same values at their
        // own rates.
        const uint32_t seed = note.seed ? note.seed : 1u;
        float* to = out.data() + start;
        switch (waveform) {
            case Waveform::Sine:
                AddVoice<Waveform::Sine>(step, seed, gain, levels.data(), to, frames);
                break;
            case Waveform::Square:
                AddVoice<Waveform::Square>(step, seed, gain, levels.data(), to, frames);
                break;
            case Waveform::Triangle:
                AddVoice<Waveform::Triangle>(step, seed, gain, levels.data(), to, frames);
                break;
            case Waveform::Sawtooth:
                AddVoice<Waveform::Sawtooth>(step, seed, gain, levels.data(), to, frames);
                break;
            case Waveform::Noise:
                AddVoice<Waveform::Noise>(step, seed, gain, levels.data(), to, frames);
                break;
        }
    }
}

// The clip of checked notes.
AudioClipPtr Finish(std::string name, Waveform waveform, const std::vector<NotePlan>& notes, size_t frames,
                    const Envelope& envelope, float amplitude, int sampleRate) {
    std::vector<float> samples;
    samples.reserve(frames);
    for (const NotePlan& note : notes) RenderNote(waveform, note, envelope, amplitude, sampleRate, samples);
    return AudioClip::Create(std::move(name), std::move(samples), 1, sampleRate);
}

}  // namespace

AudioClipPtr ToneSynth::Tone(std::string name, Waveform waveform, float frequencyHz, float seconds, Envelope envelope,
                             float amplitude) const {
    return Chord(std::move(name), waveform, {frequencyHz}, seconds, envelope, amplitude);
}

AudioClipPtr ToneSynth::Chord(std::string name, Waveform waveform, const std::vector<float>& frequenciesHz,
                              float seconds, Envelope envelope, float amplitude) const {
    if (sampleRate < AudioClip::kMinFrequency || sampleRate > AudioClip::kMaxFrequency) {
        Log::Error("ToneSynth '" + name + "': sample rate " + std::to_string(sampleRate) + " is out of range");
        return nullptr;
    }
    if (BadNumber(seconds) || seconds * sampleRate < 1.0f || seconds > kMaxSeconds) {
        Log::Error("ToneSynth '" + name + "': length " + std::to_string(seconds) + " s is out of range");
        return nullptr;
    }
    if (frequenciesHz.empty()) {
        Log::Error("ToneSynth '" + name + "': a chord needs at least one frequency");
        return nullptr;
    }
    if (!Playable(name, waveform, frequenciesHz, sampleRate)) return nullptr;
    const size_t frames = FramesOf(seconds, sampleRate);
    return Finish(std::move(name), waveform, {NotePlan{frequenciesHz, seconds, noiseSeed}}, frames, envelope, amplitude,
                  sampleRate);
}

AudioClipPtr ToneSynth::Melody(std::string name, Waveform waveform, const std::vector<SynthNote>& notes,
                               float beatsPerMinute, Envelope envelope, float amplitude) const {
    if (BadNumber(beatsPerMinute) || beatsPerMinute <= 0.0f) {
        Log::Error("ToneSynth '" + name + "': tempo must be above 0 beats per minute");
        return nullptr;
    }
    if (sampleRate < AudioClip::kMinFrequency || sampleRate > AudioClip::kMaxFrequency) {
        Log::Error("ToneSynth '" + name + "': sample rate " + std::to_string(sampleRate) + " is out of range");
        return nullptr;
    }
    const double beatSeconds = 60.0 / beatsPerMinute;
    double total = 0.0;
    for (auto& n : notes) {
        if (BadNumber(n.beats) || n.beats <= 0.0f) {
            Log::Error("ToneSynth '" + name + "': note '" + n.pitch + "' must last more than 0 beats");
            return nullptr;
        }
        total += n.beats * beatSeconds;
    }
    if (notes.empty() || total > kMaxSeconds) {
        Log::Error("ToneSynth '" + name + "': a melody needs notes and at most " + std::to_string(kMaxSeconds) + " s");
        return nullptr;
    }
    std::vector<NotePlan> plan;
    plan.reserve(notes.size());
    size_t frames = 0;
    // A local copy advances, so the synth itself is unchanged and a repeated call draws the same
    // seeds.
    uint32_t seed = noiseSeed;
    for (auto& n : notes) {
        std::vector<float> frequencies;
        if (n.pitch != "R") {
            size_t from = 0;
            // The bound includes the end of the string so that an empty last name is still looked
            // up and refused: "C4+" gives C4, then an empty name. An empty pitch fails the same
            // way.
            while (from <= n.pitch.size()) {
                size_t plus = n.pitch.find('+', from);
                std::string_view one =
                    std::string_view(n.pitch).substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                auto f = NoteFrequency(one);
                if (!f) {
                    Log::Error("ToneSynth '" + name + "': '" + std::string(one) + "' is not a pitch");
                    return nullptr;
                }
                frequencies.push_back(*f);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        // Note boundaries are placed on the melody's own clock so rounding does not drift over long loops.
        const double endTime = static_cast<double>(frames) / sampleRate + n.beats * beatSeconds;
        const double seconds = std::round(endTime * sampleRate) / sampleRate - static_cast<double>(frames) / sampleRate;
        if (seconds <= 0.0) continue;
        if (!Playable(name, waveform, frequencies, sampleRate)) return nullptr;
        // Every planned note, rests included, draws its own seed, so repeated noise hits do not
        // all sound alike.
        plan.push_back({std::move(frequencies), static_cast<float>(seconds), NextNoise(seed)});
        frames += FramesOf(plan.back().seconds, sampleRate);
    }
    return Finish(std::move(name), waveform, plan, frames, envelope, amplitude, sampleRate);
}

AudioClipPtr ToneSynth::Melody(std::string name, Waveform waveform, std::string_view notes, float beatsPerMinute,
                               Envelope envelope, float amplitude) const {
    std::vector<SynthNote> parsed;
    std::string error;
    if (!ParseNotes(notes, parsed, &error)) {
        Log::Error("ToneSynth '" + name + "': " + error);
        return nullptr;
    }
    return Melody(std::move(name), waveform, parsed, beatsPerMinute, envelope, amplitude);
}

AudioClipPtr ToneSynth::Layer(std::string name, const std::vector<AudioClipPtr>& clips) {
    int rate = 0;
    int64_t frames = 0;
    for (auto& c : clips) {
        if (!c || c->channels() != 1 || (rate && c->frequency() != rate)) {
            Log::Error("ToneSynth '" + name + "': layers must be mono clips of one sample rate");
            return nullptr;
        }
        rate = c->frequency();
        frames = std::max(frames, c->samples());
    }
    if (clips.empty()) {
        Log::Error("ToneSynth '" + name + "': nothing to layer");
        return nullptr;
    }
    std::vector<float> sum(static_cast<size_t>(frames), 0.0f);
    for (auto& c : clips) {
        const std::vector<float>& layer = c->data();
        for (size_t i = 0; i < layer.size(); ++i) sum[i] += layer[i];
    }
    // Limiting waits until all layers are in, so opposite peaks can still cancel: 0.8 + 0.6 - 0.5
    // gives 0.9, where limiting after each layer would give 0.5.
    for (float& s : sum) s = std::clamp(s, -1.0f, 1.0f);
    return AudioClip::Create(std::move(name), std::move(sum), 1, rate);
}

// A name is a letter in either case, an optional # or b, an optional minus and exactly one octave
// digit, so "C10" is refused. "Bb2" is semitone 11 - 1 = 10 and note (2 + 1) * 12 + 10 = 46, which
// is 23 below A4 and gives about 116.5 Hz.
std::optional<float> ToneSynth::NoteFrequency(std::string_view pitch) {
    if (pitch.size() < 2) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = pitch[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (pitch[i] == '#') {
        // No wrap is needed at the octave's edge: B#4 becomes 12 and lands on 72, the same as C5,
        // and Cb4 becomes -1 and lands on 59, the same as B3.
        ++semitone;
        ++i;
    } else if (pitch[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= pitch.size()) return std::nullopt;
    bool negative = pitch[i] == '-';
    if (negative) ++i;
    if (i + 1 != pitch.size() || pitch[i] < '0' || pitch[i] > '9') return std::nullopt;
    int octave = (pitch[i] - '0') * (negative ? -1 : 1);
    int midi = (octave + 1) * 12 + semitone;  // C4 = 60, A4 = 69
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// Works token by token: "C4+E4:2" splits at the colon into the pitch text and 2 beats, and each
// name between plus signs must pass NoteFrequency. The output list is replaced only when the whole
// text is valid; on failure it stays as it was.
bool ToneSynth::ParseNotes(std::string_view text, std::vector<SynthNote>& out, std::string* error) {
    std::vector<SynthNote> notes;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        std::string_view token = text.substr(i, end - i);
        i = end;
        SynthNote note;
        size_t colon = token.find(':');
        note.pitch = std::string(token.substr(0, colon));
        if (colon != std::string_view::npos) {
            std::string beats(token.substr(colon + 1));
            char* stop = nullptr;
            note.beats = std::strtof(beats.c_str(), &stop);
            // The number must fill the whole text after the colon, so "C4:2x" and "C4:" fail. The
            // negated comparison also refuses NaN.
            if (beats.empty() || *stop != '\0' || !(note.beats > 0.0f) || !std::isfinite(note.beats)) {
                if (error) *error = "'" + std::string(token) + "' has no valid beat count";
                return false;
            }
        }
        if (note.pitch != "R") {
            std::string_view rest = note.pitch;
            while (true) {
                size_t plus = rest.find('+');
                if (!NoteFrequency(rest.substr(0, plus))) {
                    if (error) *error = "'" + std::string(token) + "' is not a pitch";
                    return false;
                }
                if (plus == std::string_view::npos) break;
                rest.remove_prefix(plus + 1);
            }
        }
        notes.push_back(std::move(note));
    }
    if (notes.empty()) {
        if (error) *error = "no notes";
        return false;
    }
    out = std::move(notes);
    return true;
}

}  // namespace engine
