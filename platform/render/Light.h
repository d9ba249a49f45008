#pragma once
// A light of the scene. The renderer lights every lit shape with the main directional light (the sun through
// the school's windows) plus the ambient term of RenderSettings, and casts its shadows when `shadows` asks
// for them and the quality level allows. Without any light the renderer uses RenderSettings' default sun,
// so a scene built without one is still readable.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color(1.0f, 0.96f, 0.88f, 1.0f);
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;  // 0: shadows leave the light untouched, 1: only the ambient term remains

    // The brightest enabled directional light on an active object, or null.
    static Light* main();
    // Enabled lights on active objects, in registration order.
    static std::vector<Light*> allLights();

    // Where the light shines: the object's forward axis.
    Vector3 direction() const;

    void OnEnable() override;

private:
    bool registered_ = false;
};

}  // namespace engine
