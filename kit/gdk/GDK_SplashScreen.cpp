/*
 * Waits for the bridge to report the game initialized, then counts down WaitTime and leaves for
 * the loading scene. Start subscribes and kicks off initialization, the handler starts the
 * LoadNextScene coroutine, and subscribed_ records whether OnDestroy still has to remove the
 * handler.
 */
#include "kit/gdk/GDK_SplashScreen.h"

#include <string>

#include "kit/gdk/FadeSystem.h"
#include "kit/gdk/GDK_GameBridge.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/Scenes.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace OrvikInteractive::RozoVuvOze {

void GDK_SplashScreen::Start() {
    GDK_GameBridge& bridge = GDK_GameBridge::Current();
    bridge.OnGameInitialized().Add(this, &GDK_SplashScreen::InitializeController);
    subscribed_ = true;
    // Comes after subscribing and setting the flag: if the event is raised inside this call, the
    // handler clears subscribed_, and a later assignment would leave it wrongly true.
    bridge.InitializeGame();
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->PlaySingleSFX(SoundType::GameSplash);
}

void GDK_SplashScreen::OnDestroy() {
    // The bridge outlives the scene; it must not call a splash screen that is gone.
    if (subscribed_)
        GDK_GameBridge::Current().OnGameInitialized().Remove(this, &GDK_SplashScreen::InitializeController);
    subscribed_ = false;
}

void GDK_SplashScreen::InitializeController() {
    StartCoroutine(LoadNextScene());
    GDK_GameBridge::Current().OnGameInitialized().Remove(this, &GDK_SplashScreen::InitializeController);
    subscribed_ = false;
}

engine::Routine GDK_SplashScreen::LoadNextScene() {
    co_await engine::WaitForSeconds{WaitTime};
    const std::string next(ToString(Scenes::LoadingScreen));
    if (FadeSystem* fade = FadeSystem::Instance()) {
        fade->LoadScene(next);
    } else {
        engine::Log::Warning("GDK_SplashScreen: no FadeSystem, loading " + next + " without a fade");
        engine::SceneManager::LoadScene(next);
    }
}

}  // namespace OrvikInteractive::RozoVuvOze
