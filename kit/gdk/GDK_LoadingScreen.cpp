/*
 * Runs a timed background load beside a per-frame fill animation, the two meeting in Async and
 * LevelLoadComplete. Start sets up the visuals and launches LoadScene, which creates Async after
 * the delay. Update idles until then, moves the fill, and launches ActivateScene once. Only
 * ActivateScene lifts the hold on the load.
 */
#include "kit/gdk/GDK_LoadingScreen.h"

#include <string>

#include "kit/gdk/FadeSystem.h"
#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_AdsBridge.h"
#include "kit/gdk/GDK_GameBridge.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/ScreenPlacements.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace OrvikInteractive::RozoVuvOze {

void GDK_LoadingScreen::Start() {
    GDK_AdsBridge& ads = GDK_AdsBridge::Current();
    if (auto placement = ScreenPlacements::Find(Shared::PlacementNames::LoadingScreen)) ads.ShowAds(*placement);
    ads.ShowCrosspromoNativeAd();

    // Both visuals go off first, so only the one LoadingType selects is shown, whatever the scene
    // had active.
    if (LoadingBar) LoadingBar->SetActive(false);
    if (LoadingIcon) LoadingIcon->SetActive(false);
    if (LoadingBarFill) LoadingBarFill->SetFillAmount(0.0f);
    if (LoadingType == LoadingTypes::Icon && LoadingIcon) LoadingIcon->SetActive(true);
    if (LoadingType == LoadingTypes::Bar && LoadingBar) LoadingBar->SetActive(true);

    StartCoroutine(LoadScene());
}

engine::Routine GDK_LoadingScreen::LoadScene() {
    co_await engine::WaitForSeconds{DelayTime};
    Async = engine::SceneManager::LoadSceneAsync(kGameScene);
    // Set before the coroutine suspends again, so the load cannot switch scenes ahead of
    // ActivateScene.
    Async->allowSceneActivation = false;
    co_await engine::WaitFor(Async);
}

void GDK_LoadingScreen::Update() {
    if (!Async || Async->isDone()) return;
    engine::Image* fill = LoadingBarFill.get();
    // Without a fill image the activation has nothing to wait for but the load itself.
    float f = fill ? fill->fillAmount() : 1.0f;
    const float dt = engine::Time::deltaTime();
    // Each step covers a fraction of the remaining gap. With dt 0.02, a fill of 0.5 and progress
    // 0.9 give 0.508; past the threshold, 0.8 moves to 0.82. Such steps only creep up on 1, which
    // is why readiness is tested at 0.98.
    if (f < kFollowUpTo) {
        f = engine::Mathf::Lerp(f, Async->progress, dt);
    } else if (f != 1.0f) {
        f = engine::Mathf::Lerp(f, 1.0f, dt * 5.0f);
    }
    if (fill) {
        fill->SetFillAmount(f);
        f = fill->fillAmount();
    }
    if (f >= kFollowUpTo && f >= kReadyFill && Async->progress >= kReadyProgress && !LevelLoadComplete) {
        // Set before the coroutine starts, because Update keeps meeting this condition during
        // ActivateScene's one-second wait and would launch it again.
        LevelLoadComplete = true;
        StartCoroutine(ActivateScene());
    }
}

engine::Routine GDK_LoadingScreen::ActivateScene() {
    GDK_SFXController* audio = GDK_SFXController::Instance();
    // Clears the controller's Initialized and fades out to the gameplay track over its fade duration.
    if (GDK_GameBridge::Current().NextSceneToLoad() == Scenes::GamePlay && audio)
        audio->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    GDK_AdsBridge& ads = GDK_AdsBridge::Current();
    ads.HideCrosspromoNativeAd();
    ads.HideBanner();
    if (FadeSystem* fade = FadeSystem::Instance()) fade->LoadScene();
    co_await engine::WaitForSeconds{1.0f};
    if (Async) Async->allowSceneActivation = true;
}

}  // namespace OrvikInteractive::RozoVuvOze
