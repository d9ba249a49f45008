#pragma once
// A sound in memory: interleaved float samples at a sample rate. Clips are immutable once made and shared by
// every source that plays them, so the mixer (later on the audio device's thread) can read them without locks
// while the game goes on. Made from 16-bit PCM WAV data, from the ToneSynth, or from raw samples.
#include <cstdint>
#include <memory>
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
    // Parses a RIFF/WAVE file of 16-bit PCM (plain or extensible format). Null, with the reason logged and put
    // in `error`, for anything else or for a header or data chunk that is cut short.
    static AudioClipPtr FromWav(std::span<const uint8_t> bytes, std::string name = {}, std::string* error = nullptr);
    // FromWav over a resource file (Resources::LoadBytes); the clip is named after the path.
    static AudioClipPtr Load(const std::string& resourcePath);

    AudioClip(Token, std::string name, std::vector<float> interleaved, int channels, int frequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int64_t samples() const { return frames_; }  // frames per channel
    float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
    const std::vector<float>& data() const { return data_; }
    float Sample(int64_t frame, int channel) const {
        return data_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
    }

private:
    std::string name_;
    std::vector<float> data_;
    int channels_;
    int frequency_;
    int64_t frames_;
};

}  // namespace engine
