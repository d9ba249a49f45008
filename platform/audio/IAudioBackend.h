#pragma once
// The seam between the audio system and an output. The system is the stream: a backend pulls mixed frames
// from it. A device backend (SDL2) calls Mix from its audio callback on the device's thread; the null backend
// of headless runs and tests only moves playback on by the real time that passed, as a device would.
#include <cstdint>

namespace engine {

class IAudioStream {
public:
    virtual ~IAudioStream() = default;
    // Fills `out` with `frames` interleaved frames of the opened channel count and moves playback on by them.
    // Safe to call from any one thread at a time while the game runs.
    virtual void Mix(float* out, int frames) = 0;
    // Moves playback on by `frames` without producing samples.
    virtual void Advance(int64_t frames) = 0;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts output at the requested format, pulling from `stream` until Close. The backend may settle on a
    // different format (a device's own rate); sampleRate() and channels() tell which. False when it fails.
    virtual bool Open(int sampleRate, int channels, IAudioStream& stream) = 0;
    // Stops pulling; after it returns, the stream is not called again.
    virtual void Close() = 0;
    // Once a frame on the game's thread with the real seconds since the last frame. A device runs on its own
    // clock and ignores it.
    virtual void Update(double realSeconds) {}
    // False for an output that never asks for samples (the null backend): clips read on demand then stay unread.
    virtual bool pullsSamples() const { return true; }
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
};

}  // namespace engine
