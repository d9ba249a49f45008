#pragma once
// Draws the MeshFilter mesh of its object with the object's transform and its material.
#include "platform/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawCall>& out) override;
};

}  // namespace engine
