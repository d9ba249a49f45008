/*
 * Shows either the menu or the gameplay layer of the scene, and swaps or reloads them on request.
 * Awake registers the controller and picks the first layer from the bridge's ReloadGame flag.
 * Later changes end in ReloadScene or ToggleObjects, which reset the time scale and then hand the
 * change to the fader, or make it themselves when there is none.
 */
#include "kit/gdk/GDK_InterfaceController.h"

#include <string>

#include "kit/gdk/FadeSystem.h"
#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_GameBridge.h"
#include "kit/gdk/LiveInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {
// Fading needs the fader; without one the change is made at once.
FadeSystem* Fader() {
    // Null stands both for fading switched off and for a missing fader, and callers treat the two
    // alike; only the missing one is logged.
    if (!GDKSettings::EnableFadeTransition()) return nullptr;
    FadeSystem* fade = FadeSystem::Instance();
    if (!fade) engine::Log::Warning("GDK_InterfaceController: no FadeSystem, switching without a fade");
    return fade;
}
}  // namespace

GDK_InterfaceController* GDK_InterfaceController::Instance() {
    return LiveInstance<GDK_InterfaceController>::Get();
}

void GDK_InterfaceController::Awake() {
    if (Instance()) return;
    LiveInstance<GDK_InterfaceController>::Take(this);
    Initialize();
}

void GDK_InterfaceController::OnDestroy() {
    LiveInstance<GDK_InterfaceController>::Release(this);
}

void GDK_InterfaceController::Initialize() {
    if (DontOverrideActivation) return;
    // Held by reference so that the reset below reaches the bridge's own flag; the choice is
    // copied first.
    bool& reloadGame = GDK_GameBridge::Current().ReloadGame();
    const bool showGamePlay = reloadGame;
    // The layer going away first, so the one shown never overlaps it.
    if (showGamePlay) {
        if (MainMenu) MainMenu->SetActive(false);
        // The request counts once. It is cleared before the layer is activated, so code that runs
        // on activation already finds it spent.
        reloadGame = false;
        if (GamePlay) GamePlay->SetActive(true);
    } else {
        if (GamePlay) GamePlay->SetActive(false);
        if (MainMenu) MainMenu->SetActive(true);
    }
}

void GDK_InterfaceController::StartGamePlay() {
    ToggleObjects(MainMenu.get(), GamePlay.get());
}

void GDK_InterfaceController::StartMainMenu(Scenes scene) {
    if (scene != Scenes::GamePlay) return;
    // Has to come before the reload, because the next controller's Initialize reads this flag to
    // choose its layer.
    GDK_GameBridge::Current().ReloadGame() = false;
    ReloadScene();
}

// Without a reload, GamePlay is passed as both the layer to hide and the layer to show, so it goes
// off and on again and the scene stays loaded.
void GDK_InterfaceController::ReloadGamePlay(bool reload) {
    if (reload)
        ReloadScene();
    else
        ToggleObjects(GamePlay.get(), GamePlay.get());
}

void GDK_InterfaceController::ReloadScene() {
    engine::Time::SetTimeScale(GDKSettings::GetDefaultTimeScale());
    const std::string active = engine::SceneManager::GetActiveSceneInfo().name;
    if (FadeSystem* fade = Fader())
        fade->LoadScene(active);
    else
        engine::SceneManager::LoadScene(active);
}

void GDK_InterfaceController::ToggleObjects(engine::GameObject* objToHide, engine::GameObject* objToShow) {
    engine::Time::SetTimeScale(GDKSettings::GetDefaultTimeScale());
    if (FadeSystem* fade = Fader()) {
        fade->LoadScene(objToHide, objToShow);
        // The fader now owns both switches; going on would also change the layers at once.
        return;
    }
    if (objToHide) objToHide->SetActive(false);
    if (objToShow) objToShow->SetActive(true);
}

}  // namespace OrvikInteractive::RozoVuvOze
