/*
 * Restarts the assigned sound, or one found on the same object, whenever a collision begins, and
 * stays silent if there is no source.
 */
#include "game/world/AudioOnCollision.h"

#include "platform/engine/GameObject.h"

void AudioOnCollision::Reset() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (audioSource) audioSource->playOnAwake = false;
}

void AudioOnCollision::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void AudioOnCollision::OnCollisionEnter(engine::Collision&) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->Stop();
    source->Play();
}
