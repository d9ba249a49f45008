#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {

AudioClip::AudioClip(Token, std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(interleaved)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int64_t>(data_.size() / static_cast<size_t>(channels))) {}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> interleaved, int channels, int frequency) {
    std::string fault;
    if (channels < 1 || channels > kMaxChannels)
        fault = "channel count " + std::to_string(channels) + " is out of range";
    else if (frequency < kMinFrequency || frequency > kMaxFrequency)
        fault = "sample rate " + std::to_string(frequency) + " is out of range";
    else if (interleaved.empty())
        fault = "it has no samples";
    else if (interleaved.size() % static_cast<size_t>(channels) != 0)
        fault = "the samples are not whole frames";
    else {
        for (float s : interleaved) {
            if (!std::isfinite(s)) {
                fault = "a sample is not a finite number";
                break;
            }
        }
    }
    if (!fault.empty()) {
        Log::Error("AudioClip '" + name + "' not made: " + fault);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(Token{}, std::move(name), std::move(interleaved), channels, frequency);
}

AudioClipPtr AudioClip::Load(const std::string& resourcePath) {
    auto bytes = Resources::LoadBytes(resourcePath);
    if (!bytes) {
        Log::Error("AudioClip '" + resourcePath + "' not found");
        return nullptr;
    }
    return FromWav(*bytes, resourcePath);
}

}  // namespace engine
