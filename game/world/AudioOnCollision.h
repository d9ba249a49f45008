#pragma once
// AudioOnCollision makes a prop sound when something bumps into it: every collision that begins plays its
// sound source from the start.
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class AudioOnCollision : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;

    // What adding the component to a prop does at authoring time: the source must not play by itself when
    // the prop appears. Scene builders call it right after adding the component.
    void Reset();

    void Awake() override;
    void OnCollisionEnter(engine::Collision& collision) override;
};
