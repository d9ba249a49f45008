#pragma once
// Base of the components that put triangles on screen. Each frame RenderWorld asks every live renderer
// what to draw for each camera; a renderer answers with meshes, matrices and materials it owns, valid until
// its next answer. A subclass that overrides OnEnable must call Renderer::OnEnable().
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class Camera;

struct DrawCall {
    const Mesh* mesh = nullptr;
    Matrix4x4 localToWorld{1.0f};
    const Material* material = nullptr;
};

class Renderer : public Component {
public:
    Material material;
    int sortingOrder = 0;  // among transparent draws of equal distance

    // World-space box around what is drawn.
    virtual Bounds bounds() const = 0;
    virtual void CollectDraws(const Camera& camera, std::vector<DrawCall>& out) = 0;

    void OnEnable() override;

private:
    friend class RenderWorld;
    bool registered_ = false;
    bool warnedInvalid_ = false;
};

}  // namespace engine
