#pragma once
// GDK_InterfaceController switches the two layers of the game scene, the main menu and the gameplay, and
// reloads the scene, through the fade system when fading is on. It first restores the default time scale,
// so a switch made from the pause screen does not leave the game slowed. When it comes to life it shows
// the menu layer, or the gameplay layer once when the game asked for a restart (the bridge's ReloadGame),
// unless DontOverrideActivation leaves the layers as the scene made them. The first controller of a scene
// becomes Instance(); a later one in the same scene does nothing.
#include "kit/gdk/Scenes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_InterfaceController : public engine::Component {
public:
    static GDK_InterfaceController* Instance();

    bool DontOverrideActivation = false;
    engine::Ref<engine::GameObject> MainMenu;
    engine::Ref<engine::GameObject> GamePlay;

    void StartGamePlay();
    // Only for GamePlay: clears the bridge's ReloadGame and reloads the scene, which opens on the menu.
    void StartMainMenu(Scenes scene);
    // true: reload the scene; false: switch the gameplay layer off and on again.
    void ReloadGamePlay(bool reload);
    void ReloadScene();
    void ToggleObjects(engine::GameObject* objToHide, engine::GameObject* objToShow);
    void StartPlayerSelection() {}

    void Awake() override;
    void OnDestroy() override;

private:
    void Initialize();
};

}  // namespace OrvikInteractive::RozoVuvOze
