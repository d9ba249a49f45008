#pragma once
// A polyline drawn as a flat ribbon of a given width that turns to face the camera: the finger strokes on the
// board and on the homework paper. Its points are world positions (or local ones with useWorldSpace off);
// its width runs from startWidth to endWidth along its length, times widthMultiplier; its colour from
// startColor to endColor.
//
// BakeMesh freezes the ribbon as seen from a camera into a mesh — the stroke collider is built from it.
#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

enum class LineAlignment {
    View,        // the ribbon faces the camera
    TransformZ,  // the ribbon lies across the object's forward axis
};

class LineRenderer : public Renderer {
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;
    LineAlignment alignment = LineAlignment::View;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops points from the end; a negative count is logged and ignored.
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored (GetPosition answers the origin).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& positions() const { return positions_; }

    // Width and colour at a fraction 0..1 of the line's length.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    // Two vertices per point, across the line and facing `camera` (null: the main camera; with no camera,
    // the object's forward axis), joined into triangles with clockwise front faces towards the viewer.
    // With `useTransform` the vertices are in world space; without, in the space of the points (world with
    // useWorldSpace, else the object's local space). Fewer than two points give an empty mesh.
    void BakeMesh(Mesh& mesh, const Camera* camera, bool useTransform = false) const;
    void BakeMesh(Mesh& mesh, bool useTransform = false) const { BakeMesh(mesh, nullptr, useTransform); }

    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawCall>& out) override;

private:
    std::vector<Vector3> WorldPoints() const;
    std::vector<Vector3> positions_;
    Mesh baked_;
};

}  // namespace engine
