#pragma once
// FadeSystem covers scene and layer changes with a full-screen fade. There is one per run: the game bridge
// creates its object on first use, the first instance becomes Instance() and survives scene loads, and any
// later copy removes itself at once.
#include "platform/engine/Component.h"

namespace OrvikInteractive::RozoVuvOze {

class FadeSystem : public engine::Component {
public:
    // The live fade system, or null.
    static FadeSystem* Instance();

    void Awake() override;
    void OnDestroy() override;
    // Extended with the rest of its behaviour by its own component work.
};

}  // namespace OrvikInteractive::RozoVuvOze
