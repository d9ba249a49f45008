/*
 * Maintains a mesh's arrays together with its bounds and version counter. IsValid is the gate for
 * the other operations: RecalculateNormals and CombineMeshes index the arrays only after it has
 * passed. The operations that change the mesh end in MarkModified, directly or through
 * RecalculateBounds, so a changed version() tells that the geometry may differ.
 */
#include "platform/render/Mesh.h"

#include <string>

#include "platform/engine/Log.h"

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    bounds_ = Bounds();
    MarkModified();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from a vertex rather than zero keeps the origin out of the box of a mesh that
        // lies away from it.
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const Vector3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    MarkModified();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    // The normals were just sized to match, so a failure comes from the triangles, uvs or colours;
    // the normals then all stay zero and no bad index is read.
    if (IsValid()) {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
                 c = static_cast<size_t>(triangles[i + 2]);
            // Clockwise front faces in left-handed axes: (b − a) × (c − a) points out of the front.
            Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product is twice as long as the triangle's area, so summing before
            // normalising gives the weighting: a face of area 2 adds length 4, one of area 0.5
            // adds 1.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (Vector3& n : normals) n = Vec::Normalized(n);
    MarkModified();
}

bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0) return fail("triangle list length is not a multiple of 3");
    for (int index : triangles)
        if (index < 0 || static_cast<size_t>(index) >= n)
            return fail("triangle index " + std::to_string(index) + " outside " + std::to_string(n) + " vertices");
    if (!normals.empty() && normals.size() != n) return fail("normals do not match the vertices");
    if (!uv.empty() && uv.size() != n) return fail("uvs do not match the vertices");
    if (!colors.empty() && colors.size() != n) return fail("colours do not match the vertices");
    return true;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool useMatrices) {
    bool anyNormals = false, anyUv = false, anyColors = false;
    std::vector<const CombineInstance*> usable;
    for (size_t i = 0; i < combine.size(); ++i) {
        const Mesh* m = combine[i].mesh;
        std::string why;
        if (!m) {
            Log::Warning("Mesh.CombineMeshes: instance " + std::to_string(i) + " has no mesh");
            continue;
        }
        if (!m->IsValid(&why)) {
            Log::Warning("Mesh.CombineMeshes: instance " + std::to_string(i) + " left out: " + why);
            continue;
        }
        // Settled over all usable inputs before building, because an attribute array must end up
        // either empty or as long as the vertices.
        anyNormals |= !m->normals.empty();
        anyUv |= !m->uv.empty();
        anyColors |= !m->colors.empty();
        usable.push_back(&combine[i]);
    }
    // Inputs may alias this mesh; build aside and swap in at the end.
    Mesh out;
    out.name = name;
    for (const CombineInstance* ci : usable) {
        const Mesh& m = *ci->mesh;
        const int base = out.vertexCount();
        // Keeps normals perpendicular under uneven scale. Scaling x by 2 turns the normal (1, 1,
        // 0) into (0.5, 1, 0), still at right angles to the edge (1, −1, 0), which became (2, −1,
        // 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(ci->transform)));
        for (size_t v = 0; v < m.vertices.size(); ++v) {
            out.vertices.push_back(useMatrices ? Vector3(ci->transform * Vector4(m.vertices[v], 1.0f)) : m.vertices[v]);
            if (anyNormals) {
                Vector3 n = m.normals.empty() ? Vector3(0) : m.normals[v];
                out.normals.push_back(useMatrices && !m.normals.empty() ? Vec::Normalized(normalMatrix * n) : n);
            }
            if (anyUv) out.uv.push_back(m.uv.empty() ? Vector2(0) : m.uv[v]);
            if (anyColors) out.colors.push_back(m.colors.empty() ? Color::white() : m.colors[v]);
        }
        // A mirroring matrix turns faces inside out; keep them facing the way they did.
        const bool mirrored = useMatrices && glm::determinant(glm::mat3(ci->transform)) < 0.0f;
        // Indices shift by the vertices already placed: after a 24-vertex box, 0, 1, 2 becomes 24,
        // 25, 26, or 24, 26, 25 when mirrored.
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            out.triangles.push_back(base + m.triangles[t]);
            out.triangles.push_back(base + m.triangles[t + (mirrored ? 2 : 1)]);
            out.triangles.push_back(base + m.triangles[t + (mirrored ? 1 : 2)]);
        }
    }
    // Counts on from this mesh's own version, not that of the temporary. RecalculateBounds below
    // adds one more, so version 5 ends as 7.
    const uint64_t nextVersion = version_ + 1;
    vertices = std::move(out.vertices);
    normals = std::move(out.normals);
    uv = std::move(out.uv);
    colors = std::move(out.colors);
    triangles = std::move(out.triangles);
    version_ = nextVersion;
    RecalculateBounds();
}

}  // namespace engine
