#pragma once
// QualityAdaption tunes the graphics quality level to the device while the game runs. It averages the frame
// rate over fixed intervals of game time and steps QualitySettings one level down when the game runs too
// slowly, one level up when it runs comfortably fast. It removes itself once the rate has stayed in the
// comfortable band for long enough (stability above 3) or once it starts to flip back and forth (a downward
// step after a down-then-up pair); the level reached then stays for the rest of the run.
//
// The frame rate is measured on real frame time, so a paused game (time scale 0) still counts as the frames
// per second it renders; frames of no length are not counted.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::RozoVuvOze {

class QualityAdaption : public engine::Component {
public:
    int numberOfDataPoints = 0;
    float currentAverageFps = 0.0f;
    float TimeIntervalToAdaptQualitySettings = 10.0f;
    float LowerFPSThreshold = 25.0f;
    float UpperFPSThreshold = 40.0f;
    int stability = 0;
    bool lastMovementWasDown = false;
    int flickering = 0;
    bool enableDebugging = false;
    engine::Ref<engine::Text> debugText;

    // Folds one frame rate into the running mean of the interval and returns the new mean.
    float UpdateCumulativeAverageFPS(float newFPS);

    void Start() override;
    void Update() override;

private:
    engine::Routine AdaptQuality();
    void UpdateDebugDisplay();
};

}  // namespace OrvikInteractive::RozoVuvOze
