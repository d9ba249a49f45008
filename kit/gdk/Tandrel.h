#pragma once
// Tandrel is the one persistent mediation component through which the game reaches paid ads, house ads and
// analytics. It sits on an object named "Tandrel" that survives scene loads; the game bridge creates that
// object when the scene holds none, and a second copy removes itself at once.
#include "platform/engine/Component.h"

namespace OrvikInteractive::Tandrel {

class Tandrel : public engine::Component {
public:
    // The live mediation component, or null.
    static Tandrel* Instance();

    void Awake() override;
    void OnDestroy() override;
    // Extended with the rest of its behaviour by its own component work.
};

}  // namespace OrvikInteractive::Tandrel
