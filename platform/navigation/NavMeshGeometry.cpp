#include "platform/navigation/NavMeshGeometry.h"

#include <cstdio>
#include <cstring>

namespace engine {

int NavMeshGeometry::AddVertex(const Vector3& v) {
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3 - 1);
}

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Recast wants counter-clockwise triangles seen from above for walkable faces; keep the winding given
    // but flip faces whose normal points down so a floor is walkable whichever way it was written.
    Vector3 n = glm::cross(b - a, c - a);
    int ia = AddVertex(a);
    int ib = AddVertex(n.y >= 0 ? b : c);
    int ic = AddVertex(n.y >= 0 ? c : b);
    triangles_.insert(triangles_.end(), {ia, ib, ic});
}

void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    Vector3 h = size * 0.5f;
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        c[i] = center + rotation * local;
    }
    int base = static_cast<int>(vertices_.size() / 3);
    for (auto& v : c) AddVertex(v);
    // Faces wound so that outward normals follow the right-hand rule (y-up faces point up).
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3},   // top (+y)
                                     {0, 1, 5}, {0, 5, 4},   // bottom (-y)
                                     {0, 4, 6}, {0, 6, 2},   // -x
                                     {1, 3, 7}, {1, 7, 5},   // +x
                                     {0, 2, 3}, {0, 3, 1},   // -z
                                     {4, 5, 7}, {4, 7, 6}};  // +z
    for (auto& f : faces) {
        Vector3 a = c[f[0]], b = c[f[1]], d = c[f[2]];
        Vector3 n = glm::cross(b - a, d - a);
        Vector3 out = (a + b + d) / 3.0f - center;
        if (glm::dot(n, out) >= 0)
            triangles_.insert(triangles_.end(), {base + f[0], base + f[1], base + f[2]});
        else
            triangles_.insert(triangles_.end(), {base + f[0], base + f[2], base + f[1]});
    }
}

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
    int base = static_cast<int>(vertices_.size() / 3);
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (int i : other.triangles_) triangles_.push_back(base + i);
}

std::string NavMeshGeometry::Fingerprint() const {
    // FNV-1a over the raw numbers: cheap, stable on one platform, good enough to key a cache file.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    mix(vertices_.data(), vertices_.size() * sizeof(float));
    mix(triangles_.data(), triangles_.size() * sizeof(int));
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace engine
