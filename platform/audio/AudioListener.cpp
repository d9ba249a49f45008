/*
 * Forwards the static pause and volume calls to the AudioSystem and keeps no state here, so
 * callers need no listener component at hand.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace engine {

bool AudioListener::pause() {
    return AudioSystem::Get().listenerPaused();
}
void AudioListener::SetPause(bool paused) {
    AudioSystem::Get().SetListenerPaused(paused);
}
float AudioListener::volume() {
    return AudioSystem::Get().listenerVolume();
}
void AudioListener::SetVolume(float value) {
    AudioSystem::Get().SetListenerVolume(value);
}

}  // namespace engine
