#pragma once
// Scene-wide look of the renderer: the ambient light (a sky colour from above blending to a ground colour
// from below), the sky gradient that cameras clearing to Skybox show, and the sun used when the scene has no
// Light. Scene builders set these once; the values live with the running engine, so each test starts fresh.
#include "platform/engine/Math.h"

namespace engine {

class RenderSettings {
public:
    Color ambientSkyColor{0.56f, 0.60f, 0.66f, 1.0f};
    Color ambientGroundColor{0.36f, 0.33f, 0.30f, 1.0f};
    float ambientIntensity = 1.0f;

    Color skyZenithColor{0.33f, 0.55f, 0.86f, 1.0f};
    Color skyHorizonColor{0.78f, 0.86f, 0.94f, 1.0f};
    Color groundColor{0.42f, 0.42f, 0.40f, 1.0f};

    // The stand-in sun when no Light is enabled: from high over the left shoulder of a camera looking +Z.
    Vector3 defaultSunDirection{0.35f, -0.8f, 0.45f};
    Color defaultSunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float defaultSunIntensity = 1.0f;

    // How far from the camera shadows are drawn, in world units.
    float shadowDistance = 30.0f;

    // The running engine's settings, created on first use.
    static RenderSettings& Current();
};

}  // namespace engine
