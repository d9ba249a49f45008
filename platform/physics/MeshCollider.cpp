/*
 * Keeps a triangle list and tells the world when it changed. SetMesh() checks the whole input
 * before touching anything, then raises version_. geometry() passes on that number instead of the
 * triangles, and bounds() compares it with its cached one to see whether the world box is stale.
 */
#include "platform/physics/MeshCollider.h"

#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace engine {

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error("MeshCollider '" + gameObject()->name + "': the triangle list length " +
                   std::to_string(triangles.size()) + " is not a multiple of 3; mesh not changed");
        return false;
    }
    for (int index : triangles) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            Log::Error("MeshCollider '" + gameObject()->name + "': triangle index " + std::to_string(index) +
                       " is outside the " + std::to_string(vertices.size()) + " vertices; mesh not changed");
            return false;
        }
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ++version_;
    // The mesh is not a PhysicsField, so its edit is counted by hand; otherwise the world would
    // not know to compare geometries again.
    PhysicsFieldEdits::Count();
    return true;
}

ColliderGeometry MeshCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Mesh;
    g.meshVersion = version_;
    return g;
}

Bounds MeshCollider::bounds() const {
    if (!isActiveAndEnabled()) return {};
    const Transform* t = transform();
    if (cachedMeshVersion_ == version_ && cachedTransformVersion_ == t->version()) return cachedBounds_;
    if (vertices_.empty()) {
        cachedBounds_ = Bounds(t->position(), Vector3(0));
    } else {
        const Matrix4x4& m = t->localToWorldMatrix();
        // Starts inverted, so the first vertex sets both corners; without vertices it would stay
        // inverted, hence the branch above.
        Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const Vector3& v : vertices_) {
            Vector3 w = Vector3(m * Vector4(v, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        cachedBounds_ = Bounds::FromMinMax(lo, hi);
    }
    cachedMeshVersion_ = version_;
    cachedTransformVersion_ = t->version();
    return cachedBounds_;
}

}  // namespace engine
