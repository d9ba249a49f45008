/*
 * Turns a screen size into the factor that Canvas divides its pixel size by, from a fixed value or
 * a reference resolution.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(float w, float h) const {
    float s = 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && w > 0 && h > 0) {
        Vector2 reference = referenceResolution;
        if (referenceFollowsOrientation && (h > w) != (reference.y > reference.x))
            reference = Vector2(reference.y, reference.x);
        const float rw = w / reference.x, rh = h / reference.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                const float m = Mathf::Clamp01(matchWidthOrHeight);
                // Averages in log space so that doubling and halving cancel: ratios 2 and 0.5 at m
                // = 0.5 give 1, not 1.25.
                s = std::exp2(Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), m));
                break;
            }
            case ScreenMatchMode::Expand:
                s = std::min(rw, rh);
                break;
            case ScreenMatchMode::Shrink:
                s = std::max(rw, rh);
                break;
        }
    }
    // Canvas divides by this result, so NaN, infinity, zero and negatives become 1.
    return std::isfinite(s) && s > 1e-4f ? s : 1.0f;
}

}  // namespace engine
