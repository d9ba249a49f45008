#pragma once
// The quickest way to see something: a built-in shape in one colour, drawn with the object's transform.
// Scene builders use it for props, markers and placeholders without making meshes of their own.
#include <memory>

#include "platform/render/Renderer.h"

namespace engine {

class ShapeRenderer : public Renderer {
public:
    PrimitiveType shape = PrimitiveType::Cube;
    Color color = Color::white();

    // The shape's mesh in local space (made on first use and when `shape` changes).
    const Mesh& mesh() const;

    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawCall>& out) override;

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable PrimitiveType meshShape_ = PrimitiveType::Cube;
    Material drawMaterial_;
};

}  // namespace engine
