#include "platform/audio/NullAudioBackend.h"

#include <cmath>

namespace engine {

bool NullAudioBackend::Open(int sampleRate, int channels, IAudioStream& stream) {
    if (sampleRate <= 0 || channels <= 0) return false;
    sampleRate_ = sampleRate;
    channels_ = channels;
    stream_ = &stream;
    pendingFrames_ = 0.0;
    return true;
}

void NullAudioBackend::Update(double realSeconds) {
    if (!stream_ || !(realSeconds > 0.0) || !std::isfinite(realSeconds)) return;
    pendingFrames_ += realSeconds * sampleRate_;
    // A hair of tolerance so that 60 frames of 1/60 s make exactly one second of frames.
    const double whole = std::floor(pendingFrames_ + 1e-6);
    pendingFrames_ -= whole;
    if (pendingFrames_ < 0.0) pendingFrames_ = 0.0;
    if (whole >= 1.0) stream_->Advance(static_cast<int64_t>(whole));
}

}  // namespace engine
