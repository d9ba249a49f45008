/*
 * Builds a primitive mesh on demand and answers draw requests with it. Both bounds() and
 * CollectDraws() go through mesh(), so culling and drawing work from the same cached shape, and
 * the draw call points into members that must outlive it.
 */
#include "platform/render/ShapeRenderer.h"

#include <utility>

#include "platform/engine/GameObject.h"

namespace engine {

namespace {

// Each face of the unit cube gets the two axes it spans, in metres from its corner, the longer one along u.
void LayOutCubeInMetres(Mesh& m, const Vector3& scale) {
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3 n = glm::abs(m.normals[i]);
        const int axis = n.x > 0.5f ? 0 : (n.y > 0.5f ? 1 : 2);
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        // On a box scaled 2, 1, 3, the face across x starts with u on y and v on z; 3 > 1 swaps
        // them, so u runs to 3 and v to 1.
        if (scale[v] > scale[u]) std::swap(u, v);
        const Vector3 p = m.vertices[i] + Vector3(0.5f);
        m.uv[i] = Vector2(p[u] * scale[u], p[v] * scale[v]);
    }
    m.MarkModified();
}

}  // namespace

const Mesh& ShapeRenderer::mesh() const {
    const bool inMetres = textureInMetres && shape == PrimitiveType::Cube;
    const Vector3 uvScale = inMetres ? glm::abs(transform()->lossyScale()) : Vector3(0);
    // Outside the metres mode uvScale stays zero, so resizing such a shape never rebuilds its
    // mesh.
    if (!mesh_ || meshShape_ != shape || meshUvScale_ != uvScale) {
        mesh_ = Mesh::CreatePrimitive(shape);
        meshShape_ = shape;
        meshUvScale_ = uvScale;
        if (inMetres) LayOutCubeInMetres(*mesh_, uvScale);
    }
    return *mesh_;
}

Bounds ShapeRenderer::bounds() const {
    return mesh().bounds().Transformed(transform()->localToWorldMatrix());
}

void ShapeRenderer::CollectDraws(const Camera&, std::vector<DrawCall>& out) {
    const Mesh& m = mesh();
    drawMaterial_ = material;
    drawMaterial_.color = color;
    out.push_back({&m, transform()->localToWorldMatrix(), &drawMaterial_});
}

}  // namespace engine
