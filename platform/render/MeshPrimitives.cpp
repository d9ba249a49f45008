// The built-in shapes of Mesh. Each generator lays out vertices with outward normals and leaves the triangle
// winding to OrientToNormals, so every shape gets clockwise front faces by the same rule.
#include <cmath>
#include <utility>

#include "platform/render/Mesh.h"

namespace engine {

namespace {

// Compares each triangle's cross product with the sum of its corner normals and swaps the last two
// indices when they point apart. It needs a normal for each vertex and valid indices, as it checks
// neither. A triangle of zero area gives a dot product of 0 and stays as it is.
void OrientToNormals(Mesh& m) {
    auto& t = m.triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        auto a = static_cast<size_t>(t[i]), b = static_cast<size_t>(t[i + 1]), c = static_cast<size_t>(t[i + 2]);
        Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        Vector3 outward = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, outward) < 0.0f) std::swap(t[i + 1], t[i + 2]);
    }
}

// The last step of a generator: orientation and bounds both read the finished arrays, so geometry
// added afterwards would miss them.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    OrientToNormals(*m);
    m->RecalculateBounds();
    return m;
}

// Appends to all three arrays at once, which keeps them the same length, and returns the new
// vertex's index for Tri.
int Add(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return m.vertexCount() - 1;
}

void Tri(Mesh& m, int a, int b, int c) {
    m.triangles.push_back(a);
    m.triangles.push_back(b);
    m.triangles.push_back(c);
}

// Rings of a solid of revolution around Y, from the top pole (phi 0) to the bottom pole (phi pi); each ring
// is a sphere ring of `radius` shifted by its own y offset (a capsule repeats the equator with two offsets).
void Lathe(Mesh& m, float radius, int segments, const std::vector<std::pair<float, float>>& rings, float totalHeight) {
    // One more vertex than segments, because the seam needs two at the same place: one with u 0
    // and one with u 1. A sphere of 24 segments and 16 rings thus has 17 × 25 = 425 vertices.
    const int stride = segments + 1;
    for (auto [phi, offset] : rings) {
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            Vector3 p = n * radius + Vector3(0, offset, 0);
            // Height mapped to 0 at the bottom and 1 at the top; a zero height would divide by
            // zero.
            float v = totalHeight > 0 ? p.y / totalHeight + 0.5f : 0.0f;
            Add(m, p, n, {static_cast<float>(s) / static_cast<float>(segments), v});
        }
    }
    const int ringCount = static_cast<int>(rings.size());
    for (int r = 0; r + 1 < ringCount; ++r) {
        for (int s = 0; s < segments; ++s) {
            int i0 = r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            if (r > 0) Tri(m, i0, i1, i3);              // the top ring is the pole: this one would be empty
            if (r + 2 < ringCount) Tri(m, i0, i3, i2);  // likewise at the bottom pole
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreateBox(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    const Vector3 half = size * 0.5f;
    const Vector3 axes[3] = {Vec::right, Vec::up, Vec::forward};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[axis] * sign;
            // The next two axes in cyclic order span the face, so u × v points along the positive
            // axis. For size (2, 4, 6) the +X face has centre (1, 0, 0), du (0, 2, 0) and dv (0,
            // 0, 3).
            Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            Vector3 c = n * half[axis];
            Vector3 du = u * half[(axis + 1) % 3], dv = v * half[(axis + 2) % 3];
            // Corners are not shared between faces, since each face needs its own normal: 24
            // vertices in all.
            int a = Add(*m, c - du - dv, n, {0, 0});
            int b = Add(*m, c + du - dv, n, {1, 0});
            int d = Add(*m, c + du + dv, n, {1, 1});
            int e = Add(*m, c - du + dv, n, {0, 1});
            Tri(*m, a, b, d);
            Tri(*m, a, d, e);
        }
    }
    return Finish(m, "Cube");
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto m = std::make_shared<Mesh>();
    std::vector<std::pair<float, float>> list;
    // Inclusive, so that both poles get a ring: 16 bands need 17 rings.
    for (int r = 0; r <= rings; ++r)
        list.emplace_back(Mathf::PI * static_cast<float>(r) / static_cast<float>(rings), 0.0f);
    Lathe(*m, radius, segments, list, radius * 2.0f);
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings + (rings % 2));  // an even count puts a ring on the equator
    // Half the straight part between the domes. Radius 0.5 and height 2 give 0.5; a height below
    // the diameter gives 0, and the capsule becomes a sphere.
    const float halfCylinder = std::max(0.0f, height * 0.5f - radius);
    auto m = std::make_shared<Mesh>();
    std::vector<std::pair<float, float>> list;
    for (int r = 0; r <= rings / 2; ++r)
        list.emplace_back(Mathf::PI * static_cast<float>(r) / static_cast<float>(rings), halfCylinder);
    // Starts at the equator again, now shifted down. The two equator rings, at y 0.5 and −0.5 with
    // the default sizes, are joined by Lathe into the straight wall.
    for (int r = rings / 2; r <= rings; ++r)
        list.emplace_back(Mathf::PI * static_cast<float>(r) / static_cast<float>(rings), -halfCylinder);
    // Takes the diameter when height is smaller, matching the clamp above, so v still runs from 0
    // to 1.
    Lathe(*m, radius, segments, list, std::max(height, radius * 2.0f));
    return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    auto ringPoint = [&](int s) {
        float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        return Vector3(std::cos(theta), 0, std::sin(theta));
    };
    // Side: two rings with radial normals.
    for (int s = 0; s <= segments; ++s) {
        Vector3 d = ringPoint(s);
        float u = static_cast<float>(s) / static_cast<float>(segments);
        // Top and bottom alternate, so column s has its top at index 2s and its bottom at 2s + 1.
        Add(*m, d * radius + Vector3(0, h, 0), d, {u, 1});
        Add(*m, d * radius - Vector3(0, h, 0), d, {u, 0});
    }
    for (int s = 0; s < segments; ++s) {
        int top0 = s * 2, bottom0 = top0 + 1, top1 = top0 + 2, bottom1 = top0 + 3;
        Tri(*m, top0, top1, bottom1);
        Tri(*m, top0, bottom1, bottom0);
    }
    // Caps: a fan each.
    for (float sign : {1.0f, -1.0f}) {
        // The caps get vertices of their own, because the side's rim vertices carry radial normals
        // and would shade the edge as rounded.
        Vector3 n(0, sign, 0);
        int centre = Add(*m, Vector3(0, h * sign, 0), n, {0.5f, 0.5f});
        int first = m->vertexCount();
        for (int s = 0; s <= segments; ++s) {
            Vector3 d = ringPoint(s);
            Add(*m, d * radius + Vector3(0, h * sign, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        // Both caps use the same order. It faces down, so OrientToNormals flips the top fan and
        // leaves the bottom one.
        for (int s = 0; s < segments; ++s) Tri(*m, centre, first + s, first + s + 1);
    }
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float size, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    auto m = std::make_shared<Mesh>();
    const int stride = subdivisions + 1;
    for (int z = 0; z <= subdivisions; ++z) {
        for (int x = 0; x <= subdivisions; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            // Centred on the origin: with size 10, u 0 lands at x −5 and u 1 at x 5. Neighbouring
            // cells share vertices, as the normal is the same throughout.
            Add(*m, Vector3((u - 0.5f) * size, 0, (v - 0.5f) * size), Vec::up, {u, v});
        }
    }
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            int i0 = z * stride + x, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            Tri(*m, i0, i2, i3);
            Tri(*m, i0, i3, i1);
        }
    }
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    int a = Add(*m, {-h, -h, 0}, Vec::back, {0, 0});
    int b = Add(*m, {h, -h, 0}, Vec::back, {1, 0});
    int c = Add(*m, {h, h, 0}, Vec::back, {1, 1});
    int d = Add(*m, {-h, h, 0}, Vec::back, {0, 1});
    // This order faces +Z while the normals are −Z. With size 1 the cross product is (0, 0, 1) and
    // the normals sum to (0, 0, −3), so the dot product is −3 and Finish swaps both triangles.
    Tri(*m, a, b, c);
    Tri(*m, a, c, d);
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return CreateSphere();
        case PrimitiveType::Capsule:
            return CreateCapsule();
        case PrimitiveType::Cylinder:
            return CreateCylinder();
        case PrimitiveType::Cube:
            return CreateBox();
        case PrimitiveType::Plane:
            return CreatePlane();
        case PrimitiveType::Quad:
            return CreateQuad();
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the caller then
    // gets a cube rather than null.
    return CreateBox();
}

}  // namespace engine
