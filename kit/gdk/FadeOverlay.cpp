/*
 * Derives the opacity from the animator's current state and progress, then writes it to the canvas
 * group on the same object.
 */
#include "kit/gdk/FadeOverlay.h"

#include <algorithm>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"

namespace OrvikInteractive::RozoVuvOze {

void FadeOverlay::LateUpdate() {
    auto* animator = GetComponent<engine::Animator>();
    if (!animator || !animator->isInitialized()) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    const float progress = std::clamp(info.normalizedTime, 0.0f, 1.0f);
    const std::string& state = animator->currentStateName();
    // The maximum keeps a covered screen covered: with alpha at 1.0 and progress at 0.2 it stays
    // 1.0, while from 0.0 it becomes 0.2.
    if (state == kFadeOutState)
        alpha = std::max(alpha, progress);
    else if (state == kCoveredState)
        alpha = 1.0f;
    else if (state == kFadeInState)
        alpha = std::min(alpha, 1.0f - progress);
    else
        alpha = 0.0f;
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->alpha = alpha;
        group->blocksRaycasts = alpha > 0.0f;
    }
}

}  // namespace OrvikInteractive::RozoVuvOze
