#pragma once
// A sound in memory: interleaved float samples at a sample rate. Clips are immutable once made and shared by
// every source that plays them, so the mixer (later on the audio device's thread) can read them without locks
// while the game goes on. Made from 16-bit PCM WAV data, from the ToneSynth, or from raw samples.
//
// A deferred clip knows its name, layout and length at once but has its samples made by a function when they
// are first needed: the game's sound files are opened at start-up only for their headers and read when a
// source first plays them through an output that asks for samples (never, headless). Sources can be given it,
// play it and time it as usual; the mixer plays it as silence while it is not ready (playback still moves on,
// so what the game sees of it never changes). Reading data() first makes the samples on the reading thread,
// or waits for another thread already making them.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
    struct Token {};

public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;

    // A clip of `interleaved` samples (frames × channels). Null, with the reason logged, when the channel count
    // or rate is out of range, the sample count is not a whole number of frames, there are no samples, or a
    // sample is not finite.
    static AudioClipPtr Create(std::string name, std::vector<float> interleaved, int channels, int frequency);
    // A clip of `frames` frames whose samples `render` makes, on the first thread to read them. `render` must not touch
    // engine objects; whatever it returns that is not `frames` × `channels` finite samples is logged and played as
    // silence. Null, with the reason logged, for a bad shape.
    static AudioClipPtr CreateDeferred(std::string name, int channels, int frequency, int64_t frames,
                                       std::function<std::vector<float>()> render);
    // Parses a RIFF/WAVE file of 16-bit PCM (plain or extensible format). Null, with the reason logged and put
    // in `error`, for anything else or for a header or data chunk that is cut short.
    static AudioClipPtr FromWav(std::span<const uint8_t> bytes, std::string name = {}, std::string* error = nullptr);
    // FromWav over a resource file (Resources::LoadBytes); the clip is named after the path.
    static AudioClipPtr Load(const std::string& resourcePath);
    // A deferred clip of a resource WAV file: only its header is read now, the samples when first needed. Null,
    // with the reason logged, when the file is missing or its header unusable; a file that changes into
    // something unreadable later is logged then and plays as silence.
    static AudioClipPtr LoadOnDemand(const std::string& resourcePath);

    // What a WAV file's header says: enough to lay out a clip before its samples are read.
    struct WavShape {
        int channels;
        int frequency;
        int64_t frames;
    };
    // The shape from the first bytes of a file (the data chunk has to begin in them). Nothing, with the reason
    // in `error`, for anything FromWav would refuse by its header.
    static std::optional<WavShape> WavShapeOf(std::span<const uint8_t> header, std::string* error = nullptr);
    // The clip as a 16-bit PCM WAV file, samples rounded to the nearest step; FromWav reads it back.
    std::vector<uint8_t> ToWav() const;

    AudioClip(Token, std::string name, std::vector<float> interleaved, int channels, int frequency);
    AudioClip(Token, std::string name, int channels, int frequency, int64_t frames,
              std::function<std::vector<float>()> render);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int64_t samples() const { return frames_; }  // frames per channel
    float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
    // True once the samples are there; a clip made from samples always is.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // The samples, made first if the clip is deferred and not ready (see above).
    const std::vector<float>& data() const {
        if (!ready()) Realize();
        return data_;
    }
    // Only for a ready clip (the mixer checks ready() once per mix).
    float Sample(int64_t frame, int channel) const {
        return data_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
    }

private:
    // Makes the samples of a deferred clip here, unless another thread is already making them; then waits.
    void Realize() const;

    std::string name_;
    // Written once, before ready_ is set, by whichever thread renders a deferred clip.
    mutable std::vector<float> data_;
    int channels_;
    int frequency_;
    int64_t frames_;
    mutable std::atomic<bool> ready_{true};
    // Deferred clips only: the render function until some thread claims it.
    mutable std::mutex renderMutex_;
    mutable std::condition_variable rendered_;
    mutable std::function<std::vector<float>()> render_;
    mutable bool claimed_ = false;
};

}  // namespace engine
