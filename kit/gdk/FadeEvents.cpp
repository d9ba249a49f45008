/*
 * Subscribes in Awake to the animator on its own object and looks the fade system up afresh at
 * each event, since it may be gone by then.
 */
#include "kit/gdk/FadeEvents.h"

#include "kit/gdk/FadeSystem.h"
#include "platform/animation/Animator.h"

namespace OrvikInteractive::RozoVuvOze {

void FadeEvents::Awake() {
    if (auto* animator = GetComponent<engine::Animator>())
        animator->AddEventHandler(kEventName, this, &FadeEvents::OnFadeCompleted);
}

void FadeEvents::OnFadeCompleted() {
    FadeSystem* fade = FadeSystem::Instance();
    if (fade && !fade->OnSceneLoaded.empty()) fade->OnSceneLoaded.Invoke();
}

}  // namespace OrvikInteractive::RozoVuvOze
