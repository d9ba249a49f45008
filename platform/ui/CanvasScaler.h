#pragma once
// Sets the scale factor of the overlay canvas beside it. With ScaleWithScreenSize a layout authored for the
// reference resolution keeps its proportions on other screens: the factor blends the width and height
// ratios (logarithmically, by matchWidthOrHeight), or takes the smaller (Expand) or larger (Shrink) one.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0: match the width, 1: match the height
    // Takes the reference's long edge along the screen's long edge, so one landscape reference serves a
    // portrait screen too (1280 × 720 is then 720 × 1280).
    bool referenceFollowsOrientation = false;

    // The factor for a screen of the given pixel size; always positive and finite.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
