/*
 * Keeps the lights of the current engine in a list and picks the main one from it. OnEnable adds a
 * light once, allLights drops dead references and skips inactive lights, and main takes the
 * strongest directional one. Disabling a light leaves its entry in place.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

namespace {

// Per-engine list of lights, so tests with engines of their own never see each other's lights.
struct LightList {
    std::vector<Ref<Light>> lights;
};

LightList& Lights() {
    return *Engine::Current().GetOrAddService<LightList>();
}

float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace

void Light::OnEnable() {
    if (registered_) return;
    registered_ = true;
    Lights().lights.emplace_back(this);
}

std::vector<Light*> Light::allLights() {
    auto& list = Lights().lights;
    std::erase_if(list, [](const Ref<Light>& l) { return !l; });
    std::vector<Light*> out;
    for (auto& l : list)
        if (!l->IsDestroyed() && l->isActiveAndEnabled()) out.push_back(l.get());
    return out;
}

Light* Light::main() {
    Light* best = nullptr;
    // Below zero, so a light of zero intensity still beats null; the strict comparison keeps the
    // earlier light on a tie.
    float bestPower = -1.0f;
    for (Light* l : allLights()) {
        if (l->type != LightType::Directional) continue;
        const float power = l->intensity * Luminance(l->color);
        if (power > bestPower) {
            best = l;
            bestPower = power;
        }
    }
    return best;
}

Vector3 Light::direction() const {
    return transform()->forward();
}

}  // namespace engine
