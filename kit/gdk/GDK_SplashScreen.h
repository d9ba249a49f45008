#pragma once
// GDK_SplashScreen drives the first scene: it has the game bridge load the save record, plays the splash
// sound and, WaitTime seconds of game time later, fades over to the loading scene.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_SplashScreen : public engine::Component {
public:
    float WaitTime = 3.0f;

    // The bridge's game-initialized handler: starts the wait, then unsubscribes itself.
    void InitializeController();
    engine::Routine LoadNextScene();

    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

}  // namespace OrvikInteractive::RozoVuvOze
