#include "platform/render/gl/RenderQuality.h"

#include <algorithm>

namespace engine {

RenderQuality RenderQuality::ForLevel(int index, int levelCount) {
    RenderQuality q;
    if (levelCount < 1) return q;
    index = std::clamp(index, 0, levelCount - 1);
    // Position along the list, 0 for the cheapest and 1 for the richest. With the six start-up levels:
    // Very Low 0, Low 0.2, Medium 0.4, High 0.6, Very High 0.8, Ultra 1.
    const float t = levelCount == 1 ? 1.0f : static_cast<float>(index) / static_cast<float>(levelCount - 1);
    constexpr float kEps = 1e-4f;
    q.resolutionScale = t < 0.2f - kEps ? 0.5f : t < 0.4f - kEps ? 0.75f : 1.0f;
    q.shadows = t >= 0.4f - kEps;
    // Medium is the level two software-rendered cores must draw at 60 frames a second: its shadow map is
    // small and serves two frames.
    q.shadowMapSize = t < 0.4f - kEps ? 1024 : t < 0.6f - kEps ? 512 : t < 1.0f - kEps ? 2048 : 4096;
    q.shadowRefreshFrames = t < 0.6f - kEps ? 2 : 1;
    q.msaaSamples = t < 0.6f - kEps ? 0 : t < 0.8f - kEps ? 2 : t < 1.0f - kEps ? 4 : 8;
    return q;
}

}  // namespace engine
