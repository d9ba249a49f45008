#pragma once
// A collider made of a triangle list: the finished pen and eraser strokes and the brush marks. It is
// always concave and never simulated as part of a moving body; on a Rigidbody it only follows the body's
// pose. Triangles are three vertex indices each, clockwise seen from the front (the engine's winding, the
// same as a render mesh), so meshes can be handed over as they are drawn.
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    // Replaces the triangles (vertices in the object's local space). A list whose length is not a multiple
    // of three or whose indices leave the vertex array is refused with a log line; the previous mesh stays.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    uint64_t meshVersion() const { return version_; }

    ColliderGeometry geometry() const override;
    Bounds bounds() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    uint64_t version_ = 0;
    // The world box is recomputed only when the transform or the mesh changed.
    mutable Bounds cachedBounds_;
    mutable uint64_t cachedTransformVersion_ = 0;
    mutable uint64_t cachedMeshVersion_ = ~uint64_t{0};
};

}  // namespace engine
