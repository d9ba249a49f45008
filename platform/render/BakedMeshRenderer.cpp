/*
 * Collects coloured primitives, each with its own matrix, and merges them into one vertex-coloured
 * mesh the first time it is needed. The adding methods all end in AddShape, which stores the
 * piece, grows the local box and marks the mesh stale. CollectDraws asks mesh() for the geometry,
 * and that runs Bake only when the mesh is stale or absent. Vertices are stored relative to the
 * box's centre, and the draw matrix adds that centre back.
 */
#include "platform/render/BakedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace engine {

namespace {

constexpr float kBandHeight = 0.35f;  // how far from floor and ceiling the occlusion reaches

// Low-polygon versions of the primitives: props are small on screen and many.
const Mesh& Shape(PrimitiveType type) {
    // Indexed by the enum's value, so the entries must keep the order of PrimitiveType.
    static const std::array<std::shared_ptr<Mesh>, 6> shapes = {
        Mesh::CreateSphere(0.5f, 9, 6),      Mesh::CreateCapsule(0.5f, 2.0f, 9, 4),
        Mesh::CreateCylinder(0.5f, 2.0f, 8), Mesh::CreateBox(),
        Mesh::CreatePlane(10.0f, 1),         Mesh::CreateQuad()};
    return *shapes[static_cast<size_t>(type)];
}

}  // namespace

void BakedMeshRenderer::AddShape(PrimitiveType shape, const Matrix4x4& transform, const Color& color) {
    pieces_.push_back({shape, transform, color});
    const Bounds b = Shape(shape).bounds().Transformed(transform);
    // The first shape sets the box outright; merging it with the default box could stretch the
    // result.
    if (hasBounds_) {
        localBounds_.Encapsulate(b);
    } else {
        localBounds_ = b;
        hasBounds_ = true;
    }
    stale_ = true;
}

void BakedMeshRenderer::AddBox(const Vector3& center, const Vector3& size, const Color& color, float yawDegrees) {
    const Matrix4x4 turn = glm::rotate(Matrix4x4(1), glm::radians(yawDegrees), Vec::up);
    const float bottom = center.y - size.y / 2, top = center.y + size.y / 2;
    // The bands' own edges carry the gradient: a tall wall darkens near the floor, not all the way up.
    std::vector<float> cuts{bottom};
    // With floor 0 and ceiling 3, a wall from 0 to 3 is cut at 0.35 and 2.65, giving three boxes.
    // The cuts are chosen here, so the occlusion heights must be set before the box is added.
    if (occlusionCeilingY > occlusionFloorY && size.y > 3 * kBandHeight) {
        if (bottom < occlusionFloorY + kBandHeight) cuts.push_back(occlusionFloorY + kBandHeight);
        if (top > occlusionCeilingY - kBandHeight) cuts.push_back(occlusionCeilingY - kBandHeight);
    }
    cuts.push_back(top);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float y0 = cuts[i], y1 = cuts[i + 1];
        // Skips slivers left by a cut almost at an edge; a box without height adds nothing.
        if (y1 - y0 < 1e-4f) continue;
        const Vector3 c(center.x, (y0 + y1) / 2, center.z);
        AddShape(PrimitiveType::Cube,
                 glm::translate(Matrix4x4(1), c) * turn * glm::scale(Matrix4x4(1), Vector3(size.x, y1 - y0, size.z)),
                 color);
    }
}

void BakedMeshRenderer::AddCylinder(const Vector3& center, float radius, float height, const Color& color) {
    // The shared cylinder has radius 0.5 and height 2, so radius 0.3 and height 3 need the scale
    // (0.6, 1.5, 0.6).
    AddShape(
        PrimitiveType::Cylinder,
        glm::translate(Matrix4x4(1), center) * glm::scale(Matrix4x4(1), Vector3(radius * 2, height / 2, radius * 2)),
        color);
}

void BakedMeshRenderer::AddSphere(const Vector3& center, const Vector3& size, const Color& color) {
    AddShape(PrimitiveType::Sphere, glm::translate(Matrix4x4(1), center) * glm::scale(Matrix4x4(1), size), color);
}

float BakedMeshRenderer::Occlusion(float y) const {
    if (occlusionCeilingY <= occlusionFloorY) return 1.0f;
    const float fromFloor = Mathf::Clamp01((y - occlusionFloorY) / kBandHeight);
    const float fromCeiling = Mathf::Clamp01((occlusionCeilingY - y) / kBandHeight);
    // At strength 0.3 the factor is 0.7 on the floor and 0.85 on the ceiling, which darkens half
    // as much.
    return (1.0f - occlusionStrength * (1.0f - fromFloor)) * (1.0f - 0.5f * occlusionStrength * (1.0f - fromCeiling));
}

void BakedMeshRenderer::Bake() const {
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    Mesh& m = *mesh_;
    m.Clear();
    m.name = "baked";
    for (const Piece& p : pieces_) {
        const Mesh& shape = Shape(p.shape);
        const auto base = static_cast<int>(m.vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scale; it needs a matrix
        // with no zero scale.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        for (size_t i = 0; i < shape.vertices.size(); ++i) {
            const Vector3 v = Vector3(p.transform * Vector4(shape.vertices[i], 1));
            m.vertices.push_back(v - localBounds_.center);
            m.normals.push_back(Vec::Normalized(normalMatrix * shape.normals[i]));
            m.uv.push_back(shape.uv.empty() ? Vector2(0) : shape.uv[i]);
            // Uses the height before recentring, as the occlusion heights are in the object's
            // space.
            const float k = Occlusion(v.y);
            m.colors.push_back(Color(p.color.r * k, p.color.g * k, p.color.b * k, p.color.a));
        }
        // A mirroring matrix would turn the winding around.
        const bool flip = glm::determinant(glm::mat3(p.transform)) < 0;
        for (size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
            // Indices count from the piece's first vertex in the merged arrays; a mirrored piece
            // swaps its last two corners to stay clockwise.
            m.triangles.push_back(base + shape.triangles[i]);
            m.triangles.push_back(base + shape.triangles[i + (flip ? 2 : 1)]);
            m.triangles.push_back(base + shape.triangles[i + (flip ? 1 : 2)]);
        }
    }
    m.RecalculateBounds();
    stale_ = false;
}

const Mesh& BakedMeshRenderer::mesh() const {
    if (stale_ || !mesh_) Bake();
    return *mesh_;
}

Bounds BakedMeshRenderer::bounds() const {
    return localBounds_.Transformed(transform()->localToWorldMatrix());
}

void BakedMeshRenderer::CollectDraws(const Camera&, std::vector<DrawCall>& out) {
    if (pieces_.empty()) return;
    // The draw call points at this copy and at the baked mesh, so the renderer must outlive its
    // use.
    drawMaterial_ = material;
    out.push_back({&mesh(), transform()->localToWorldMatrix() * glm::translate(Matrix4x4(1), localBounds_.center),
                   &drawMaterial_});
}

}  // namespace engine
