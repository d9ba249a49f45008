/*
 * Draws a primitive whose mesh is built on demand and cached until the shape changes; bounds and
 * draws both go through that cache.
 */
#include "platform/render/ShapeRenderer.h"

#include "platform/engine/GameObject.h"

namespace engine {

const Mesh& ShapeRenderer::mesh() const {
    // A rebuild replaces mesh_, so don't hold a returned reference across a change of shape.
    if (!mesh_ || meshShape_ != shape) {
        mesh_ = Mesh::CreatePrimitive(shape);
        meshShape_ = shape;
    }
    return *mesh_;
}

Bounds ShapeRenderer::bounds() const {
    return mesh().bounds().Transformed(transform()->localToWorldMatrix());
}

void ShapeRenderer::CollectDraws(const Camera&, std::vector<DrawCall>& out) {
    const Mesh& m = mesh();
    // Copying on each call picks up edits to the public material, and the colour override leaves
    // that material untouched. The copy is a member because the draw call keeps its address.
    drawMaterial_ = material;
    drawMaterial_.color = color;
    out.push_back({&m, transform()->localToWorldMatrix(), &drawMaterial_});
}

}  // namespace engine
