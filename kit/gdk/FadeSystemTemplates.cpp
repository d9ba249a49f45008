// The two fader templates of the fade system: a black full-screen overlay on a canvas above every screen,
// with the animator that fades it and the event at the end of its fade-out. Both orientations share the
// animation; they differ in the canvas's reference resolution.
#include <memory>

#include "kit/gdk/FadeEvents.h"
#include "kit/gdk/FadeOverlay.h"
#include "kit/gdk/FadeSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {

// At the default FadeSpeed of 1.5 each direction takes about 0.67 seconds.
constexpr float kFadeSeconds = 1.0f;  // at animator speed 1; FadeSpeed divides it

// Builds the state machine once, on first use, and hands the same const controller to both
// orientations. One full cycle runs Clear, FadeOut, Faded, FadeIn and back to Clear.
std::shared_ptr<const engine::AnimatorController> FaderController() {
    static std::shared_ptr<const engine::AnimatorController> shared = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Fader";
        c->AddTrigger(FadeSystem::kFadeOutTrigger).AddTrigger(FadeSystem::kFadeInTrigger);
        auto& base = c->AddLayer("Base Layer");
        base.AddState(FadeOverlay::kClearState, kFadeSeconds, true);
        // The event sits at the very end of the clip, so the change is made only when the overlay
        // is fully dark. Lengthening the state without moving the event would expose the change.
        base.AddState(FadeOverlay::kFadeOutState, kFadeSeconds).AddEvent(kFadeSeconds, FadeEvents::kEventName);
        base.AddState(FadeOverlay::kCoveredState, kFadeSeconds, true);
        base.AddState(FadeOverlay::kFadeInState, kFadeSeconds);
        // Leaving from any state lets a request made during a fade-in darken the screen again at
        // once, instead of waiting for Clear.
        base.AddTransition(engine::AnimatorController::kAnyState, FadeOverlay::kFadeOutState)
            .When(FadeSystem::kFadeOutTrigger);
        base.AddTransition(FadeOverlay::kFadeOutState, FadeOverlay::kCoveredState).AtExitTime(1.0f);
        // Only the covered state answers the fade-in trigger. The trigger is set from the event at
        // the end of FadeOut, and the exit-time transition above brings the animator here to use
        // it.
        base.AddTransition(FadeOverlay::kCoveredState, FadeOverlay::kFadeInState).When(FadeSystem::kFadeInTrigger);
        base.AddTransition(FadeOverlay::kFadeInState, FadeOverlay::kClearState).AtExitTime(1.0f);
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return shared;
}

// Assembles one fader under the given root; the canvas, group, animator and both fade components
// share that root, with the black image as its child.
void BuildFader(engine::GameObject& root, engine::Vector2 referenceResolution) {
    root.AddComponent<engine::RectTransform>();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = engine::Canvas::kCoverSortingOrder;
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = referenceResolution;
    scaler->matchWidthOrHeight = 0.5f;
    auto* group = root.AddComponent<engine::CanvasGroup>();
    // The fader starts clear and lets the pointer through, so creating it at start-up neither
    // hides nor blocks the first screen.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;

    engine::RectTransform* overlay = engine::UI::CreateUIObject("Overlay", root.transform());
    overlay->FillParent();
    // The image itself stays opaque black; the group's alpha decides how much of it shows.
    overlay->gameObject()->AddComponent<engine::Image>()->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);

    auto* animator = root.AddComponent<engine::Animator>();
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;  // fades also run while paused
    animator->SetRuntimeAnimatorController(FaderController());
    root.AddComponent<FadeEvents>();
    root.AddComponent<FadeOverlay>();
}

}  // namespace

// Registers both orientations together, although InitializeFader calls this when only the one it
// needs is missing. The builders differ just in swapped width and height.
void FadeSystem::RegisterFaderTemplates() {
    engine::Resources::RegisterTemplate(kLandscapeFader, [](engine::GameObject& root) {
        BuildFader(root, {1280.0f, 720.0f});
    });
    engine::Resources::RegisterTemplate(kPortraitFader, [](engine::GameObject& root) {
        BuildFader(root, {720.0f, 1280.0f});
    });
}

}  // namespace OrvikInteractive::RozoVuvOze
