#pragma once
// The output of headless runs and tests: no device, no samples produced. Each frame it moves playback on by
// the frame's real (unscaled) time, so clips end, loops wrap and positions advance on the engine clock just as
// they would through a sound card — on the virtual clock of a test, in milliseconds.
#include "platform/audio/IAudioBackend.h"

namespace engine {

class NullAudioBackend : public IAudioBackend {
public:
    const char* name() const override { return "null"; }
    bool Open(int sampleRate, int channels, IAudioStream& stream) override;
    void Close() override { stream_ = nullptr; }
    void Update(double realSeconds) override;
    bool pullsSamples() const override { return false; }
    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return channels_; }

private:
    IAudioStream* stream_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    double pendingFrames_ = 0.0;  // the fraction of a frame carried to the next update
};

}  // namespace engine
