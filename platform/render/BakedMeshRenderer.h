#pragma once
// Still scenery in one draw: scene builders add coloured shapes (boxes, cylinders, spheres), and the first
// time the renderer is drawn it bakes them into a single mesh in its object's space, with the colour and a
// soft darkening towards the floor and the ceiling (ambient occlusion) in the vertex colours. Nothing is
// baked until something draws, so headless runs keep only the list of shapes.
//
// The shapes are looks only: no colliders, no navigation geometry, no layer of their own beyond the object's.
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

class BakedMeshRenderer : public Renderer {
public:
    // Heights (in the object's space) the occlusion darkens towards; a floor above the ceiling turns it off.
    float occlusionFloorY = 0.0f;
    float occlusionCeilingY = -1.0f;
    float occlusionStrength = 0.3f;  // how dark a vertex right on the floor gets (0 none, 1 black)

    void AddShape(PrimitiveType shape, const Matrix4x4& transform, const Color& color);
    // An axis-aligned box, or one turned `yawDegrees` about Y around its centre. Tall boxes are cut into
    // bands near the floor and the ceiling so the occlusion stays in the corners.
    void AddBox(const Vector3& center, const Vector3& size, const Color& color, float yawDegrees = 0.0f);
    void AddCylinder(const Vector3& center, float radius, float height, const Color& color);
    void AddSphere(const Vector3& center, const Vector3& size, const Color& color);

    size_t shapeCount() const { return pieces_.size(); }
    // The baked mesh (baked on first call after a change), centred on the shapes' bounds: drawn there, so the
    // renderer's place is where its shapes are (what a backend sorting by distance goes by).
    const Mesh& mesh() const;

    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawCall>& out) override;

private:
    struct Piece {
        PrimitiveType shape;
        Matrix4x4 transform;
        Color color;
    };
    void Bake() const;
    float Occlusion(float y) const;

    std::vector<Piece> pieces_;
    Bounds localBounds_;
    bool hasBounds_ = false;
    mutable std::shared_ptr<Mesh> mesh_;
    mutable bool stale_ = true;
    Material drawMaterial_;
};

}  // namespace engine
