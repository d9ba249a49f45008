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
    // A cube's texture coordinates in metres of the object's scale, the longer side of each face along u:
    // a texture then repeats `material.mainTextureScale` times a metre on every face whatever the box's size
    // (wood grain along a desk, tiles of the same size on every floor). Other shapes keep their 0..1 coordinates.
    bool textureInMetres = false;

    // The shape's mesh in local space (made on first use and when `shape` changes).
    const Mesh& mesh() const;

    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawCall>& out) override;

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable PrimitiveType meshShape_ = PrimitiveType::Cube;
    mutable Vector3 meshUvScale_{0};  // the scale the coordinates were laid out for; zero for 0..1
    Material drawMaterial_;
};

}  // namespace engine
