#pragma once
// Sound through an SDL2 audio device. The device's callback thread pulls float frames straight from the
// audio system's mix, so playback keeps going between game frames. SDL picks the device's own rate if it
// differs from the one asked for; sampleRate() tells which was opened. With SDL_AUDIODRIVER=dummy (no sound
// card, CI) the dummy device consumes samples in real time, exactly like a sound card would.
//
// Open initialises SDL's audio subsystem itself and Close shuts it again, so only a windowed run that
// chooses this backend ever touches SDL audio.
#include <SDL.h>

#include "platform/audio/IAudioBackend.h"

namespace engine {

class SdlAudioBackend : public IAudioBackend {
public:
    static constexpr int kBufferFrames = 1024;

    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    bool Open(int sampleRate, int channels, IAudioStream& stream) override;
    void Close() override;
    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return channels_; }

    // Silences the device while the window is in the background; playback positions stand still.
    void SetPaused(bool paused);

private:
    static void Callback(void* self, Uint8* data, int bytes);

    SDL_AudioDeviceID device_ = 0;
    IAudioStream* stream_ = nullptr;
    int sampleRate_ = 0, channels_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
