/*
 * Connects an IAudioStream to an SDL audio device that asks for samples through a callback. Open
 * starts the audio subsystem if needed, opens the device and then unpauses it; from there SDL
 * calls Callback, which hands the device's buffer to the stream's Mix. The members Callback reads
 * are set before the unpause, and Close shuts the device before it clears the stream.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <cstring>
#include <string>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlLibrary.h"

namespace engine {

SdlAudioBackend::~SdlAudioBackend() {
    Close();
}

bool SdlAudioBackend::Open(int sampleRate, int channels, IAudioStream& stream) {
    Close();
    std::string why;
    const SdlLibrary* sdl = SdlLibrary::Get(&why);
    if (!sdl) {
        Log::Warning("SdlAudioBackend: no audio: " + why);
        return false;
    }
    if (!sdl->WasInit(SDL_INIT_AUDIO)) {
        if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("SdlAudioBackend: no audio: ") + sdl->GetError());
            return false;
        }
        // Only a subsystem started here is shut down here; one that was already running stays up
        // for whoever started it.
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    stream_ = &stream;
    // Only the rate may differ from the request; SDL converts the format and channel count itself,
    // so Callback can treat the buffer as floats.
    device_ = sdl->OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::Warning(std::string("SdlAudioBackend: cannot open an audio device: ") + sdl->GetError());
        stream_ = nullptr;
        if (ownsSubsystem_) sdl->QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    sampleRate_ = have.freq;
    channels_ = have.channels;
    Log::Info("SdlAudioBackend: " + std::string(sdl->GetCurrentAudioDriver()) + " device at " +
              std::to_string(sampleRate_) + " Hz, " + std::to_string(channels_) + " channels");
    sdl->PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::Close() {
    if (device_) {
        // Returns once the callback has finished, so the stream is never called again after this.
        Sdl().CloseAudioDevice(device_);
        device_ = 0;
    }
    stream_ = nullptr;
    if (ownsSubsystem_) {
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
}

void SdlAudioBackend::SetPaused(bool paused) {
    if (device_) Sdl().PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioBackend::Callback(void* user, Uint8* data, int bytes) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    // With 2 channels, 8192 bytes are 2048 floats, or 1024 frames. The floor of 1 avoids a
    // division by zero.
    const int frames = bytes / static_cast<int>(sizeof(float)) / std::max(self->channels_, 1);
    if (self->stream_ && frames > 0) {
        self->stream_->Mix(reinterpret_cast<float*>(data), frames);
    } else {
        std::memset(data, 0, static_cast<size_t>(bytes));
    }
}

}  // namespace engine
