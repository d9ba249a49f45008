/*
 * Update folds frame rates into a running mean, and the coroutine launched in Start reads that
 * mean after each wait, moves the quality level and clears the mean for the next interval. The two
 * share the count and the mean, while stability and flickering carry over between intervals and
 * decide when the component removes itself.
 */
#include "kit/gdk/QualityAdaption.h"

#include "platform/app/QualitySettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

namespace OrvikInteractive::RozoVuvOze {

float QualityAdaption::UpdateCumulativeAverageFPS(float newFPS) {
    // The count goes up first, since the first sample would otherwise divide by zero. No samples
    // are stored: 30 then 60 gives 30, then 30 + (60 - 30) / 2 = 45.
    ++numberOfDataPoints;
    currentAverageFps += (newFPS - currentAverageFps) / static_cast<float>(numberOfDataPoints);
    return currentAverageFps;
}

void QualityAdaption::Start() {
    StartCoroutine(AdaptQuality());
    UpdateDebugDisplay();
}

void QualityAdaption::Update() {
    const float frameTime = engine::Time::unscaledDeltaTime();
    if (frameTime > 0.0f) UpdateCumulativeAverageFPS(1.0f / frameTime);
}

engine::Routine QualityAdaption::AdaptQuality() {
    for (;;) {
        co_await engine::WaitForSeconds{TimeIntervalToAdaptQualitySettings};
        bool remove = false;
        if (currentAverageFps < LowerFPSThreshold) {
            engine::QualitySettings::DecreaseLevel();
            --stability;
            // lastMovementWasDown starts false, so even a first step down counts as one change of
            // direction.
            if (!lastMovementWasDown) ++flickering;
            lastMovementWasDown = true;
            // Down, up, down: the device sits between two levels; stop before it flips for ever.
            if (flickering >= 2) remove = true;
        } else if (currentAverageFps > UpperFPSThreshold) {
            engine::QualitySettings::IncreaseLevel();
            --stability;
            if (lastMovementWasDown) ++flickering;
            lastMovementWasDown = false;
        } else {
            ++stability;
        }
        // Each step costs a point: without steps four in-band intervals end the tuning, after one
        // step it takes five.
        if (stability > 3) remove = true;
        numberOfDataPoints = 0;
        currentAverageFps = 0.0f;
        UpdateDebugDisplay();
        if (remove) {
            engine::Destroy(this);
            co_return;
        }
    }
}

void QualityAdaption::UpdateDebugDisplay() {
    if (enableDebugging) {
        if (engine::Text* text = debugText.get()) text->text = engine::QualitySettings::currentLevelName();
        return;
    }
    // The overlay is a canvas below this object; the object itself must stay active, or the adaption would
    // stop with it.
    for (engine::Transform* child : transform()->children()) {
        if (auto* overlay = child->gameObject()->GetComponentInChildren<engine::Canvas>(true)) {
            overlay->gameObject()->SetActive(false);
            return;
        }
    }
}

}  // namespace OrvikInteractive::RozoVuvOze
