/*
 * Runs the fade cycle around a change. Both LoadScene forms record what to change and enter
 * BeginFadeOut, which registers a handler and triggers the animator. The end of the fade-out
 * raises OnSceneLoaded, and OnLoadSceneCompleted then makes the change and triggers the fade-in.
 * With no animator, BeginFadeOut raises the event itself, so the same handler still makes the
 * change.
 */
#include "kit/gdk/FadeSystem.h"

#include <cmath>

#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/LiveInstance.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

namespace OrvikInteractive::RozoVuvOze {

FadeSystem* FadeSystem::Instance() {
    return LiveInstance<FadeSystem>::Get();
}

void FadeSystem::Awake() {
    if (!LiveInstance<FadeSystem>::Claim(this)) return;
    InitializeFader();
}

void FadeSystem::OnDestroy() {
    LiveInstance<FadeSystem>::Release(this);
}

void FadeSystem::InitializeFader() {
    const char* path =
        Shared::SharedUtils::GameOrientation() == Shared::Orientation::Portrait ? kPortraitFader : kLandscapeFader;
    if (!engine::Resources::HasTemplate(path)) RegisterFaderTemplates();
    engine::GameObject* fader = engine::Resources::Instantiate(path, transform());
    if (!fader) return;
    fadeAnim = fader->GetComponentInChildren<engine::Animator>(true);
    if (!fadeAnim) return;
    float speed = GDKSettings::GetFadeSpeed();
    // NaN compares false with zero, so the sign test alone would let it through; isfinite also
    // stops infinity.
    if (!std::isfinite(speed) || speed <= 0.0f) {
        // A fade that never ends would never make its change.
        engine::Log::Warning("FadeSystem: FadeSpeed must be positive, fading at speed 1");
        speed = 1.0f;
    }
    fadeAnim->speed = speed;
}

void FadeSystem::LoadScene(const std::string& sceneName) {
    SceneName = sceneName;
    BeginFadeOut();
}

void FadeSystem::LoadScene(engine::GameObject* ObjectToHide, engine::GameObject* ObjectToShow) {
    hideObj = ObjectToHide;
    showObj = ObjectToShow;
    BeginFadeOut();
}

void FadeSystem::BeginFadeOut() {
    // Registered before the fader check, because the no-fader path invokes the event right away
    // and needs the handler in place.
    OnSceneLoaded.Add(this, &FadeSystem::OnLoadSceneCompleted);
    if (!fadeAnim) {
        engine::Log::Warning(kNoFader);
        OnSceneLoaded.Invoke();
        return;
    }
    // A call made while a fade-out is running is served by that fade-out's end. Setting the trigger again
    // would leave it pending and start a second fade-out after the fade-in, whose end nothing waits for.
    if (fadeAnim->currentStateName() == kFadeOutState) return;
    Fade(true);
}

void FadeSystem::Fade(bool fadeOut) {
    if (engine::Animator* animator = fadeAnim.get()) animator->SetTrigger(fadeOut ? kFadeOutTrigger : kFadeInTrigger);
}

void FadeSystem::OnLoadSceneCompleted() {
    engine::GameObject* hide = hideObj.get();
    engine::GameObject* show = showObj.get();
    // Cleared before the switch, so objects recorded by code that SetActive runs are not wiped
    // here.
    hideObj.reset();
    showObj.reset();
    if (hide) hide->SetActive(false);
    if (show) show->SetActive(true);
    if (!SceneName.empty()) engine::SceneManager::LoadScene(SceneName);
    OnSceneLoaded.Remove(this, &FadeSystem::OnLoadSceneCompleted);
    // With two handlers pending, the first empties the name and both references, so the second
    // neither loads nor switches again.
    SceneName.clear();
    Fade(false);
}

}  // namespace OrvikInteractive::RozoVuvOze
