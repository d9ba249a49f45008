#pragma once
// The static geometry a navigation mesh is built from: triangles in world space. Scene builders add the floors,
// walls and furniture of a scene; the builder voxelises them and keeps the walkable surfaces.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class NavMeshGeometry {
public:
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // An oriented box (centre, full size, rotation), e.g. a wall or a desk.
    void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = Quat::identity());
    void Append(const NavMeshGeometry& other);

    const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
    const std::vector<int>& triangles() const { return triangles_; }  // three vertex indices per triangle
    bool empty() const { return triangles_.empty(); }
    // A stable fingerprint of the geometry, for keying cached meshes.
    std::string Fingerprint() const;

private:
    int AddVertex(const Vector3& v);
    std::vector<float> vertices_;
    std::vector<int> triangles_;
};

}  // namespace engine
