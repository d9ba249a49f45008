/*
 * Packs a mesh's separate arrays into one interleaved vertex buffer and keeps it on the GPU for as
 * long as some entry holds it. Get first compares the mesh with its own entry; on a difference
 * Upload hashes the packed contents and looks for a living copy with the same hash before writing
 * buffers. Entries own the copies through shared pointers while the hash table only watches them,
 * so a copy dies with its last entry. Calls need the GL context current.
 */
#include "platform/render/gl/GlMeshCache.h"

#include <cstring>

namespace engine {

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// The running hash goes in and comes out, so vertices and indices can be chained into one value.
uint64_t Fnv1a(const void* data, size_t bytes, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

GlGpuMesh::~GlGpuMesh() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
}

size_t GlMeshCache::gpuCopyCount() const {
    size_t n = 0;
    for (auto& [hash, weak] : byContent_)
        if (!weak.expired()) ++n;
    return n;
}

const GlGpuMesh* GlMeshCache::Get(const Mesh& mesh, int64_t frame) {
    if (mesh.triangles.empty()) return nullptr;
    Entry& e = entries_[&mesh];
    const Bounds& b = mesh.bounds();
    const bool same = e.gpu && e.version == mesh.version() && e.vertexCount == mesh.vertices.size() &&
                      e.triangleCount == mesh.triangles.size() && e.boundsCenter == b.center &&
                      e.boundsExtents == b.extents;
    if (!same) {
        // A copy nobody else shares is refilled in place: strokes and view-facing ribbons change every frame.
        std::shared_ptr<GlGpuMesh> own = e.gpu && e.gpu.use_count() == 1 ? std::move(e.gpu) : nullptr;
        // With a shared copy the entry merely lets go and gets another, since refilling it would
        // change the other meshes' geometry.
        e.gpu = Upload(mesh, std::move(own));
        e.version = mesh.version();
        e.vertexCount = mesh.vertices.size();
        e.triangleCount = mesh.triangles.size();
        e.boundsCenter = b.center;
        e.boundsExtents = b.extents;
    }
    e.lastUsedFrame = frame;
    return e.gpu.get();
}

std::shared_ptr<GlGpuMesh> GlMeshCache::Upload(const Mesh& mesh, std::shared_ptr<GlGpuMesh> reuse) {
    const size_t n = mesh.vertices.size();
    // An array whose length differs from the vertex count is ignored as a whole: normals and uv
    // become zero, colours white.
    const bool normals = mesh.normals.size() == n, uvs = mesh.uv.size() == n, colors = mesh.colors.size() == n;
    scratch_.resize(n * kFloatsPerVertex);
    for (size_t i = 0; i < n; ++i) {
        float* v = &scratch_[i * kFloatsPerVertex];
        const Vector3& p = mesh.vertices[i];
        const Vector3 nn = normals ? mesh.normals[i] : Vector3(0);
        const Vector2 uv = uvs ? mesh.uv[i] : Vector2(0);
        const Color c = colors ? mesh.colors[i] : Color::white();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
        v[6] = uv.x, v[7] = uv.y;
        v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
    uint64_t hash = Fnv1a(scratch_.data(), scratch_.size() * sizeof(float), 1469598103934665603ull);
    hash = Fnv1a(mesh.triangles.data(), mesh.triangles.size() * sizeof(int), hash);
    // Separates a mesh without normals from one whose normals are really zero: both pack the same
    // floats, but hasNormals differs.
    hash ^= static_cast<uint64_t>(normals);
    // A version that moved on without new contents finds its own copy here and uploads nothing. If
    // another mesh's copy matches, `reuse` is freed on return.
    if (auto it = byContent_.find(hash); it != byContent_.end())
        if (auto shared = it->second.lock()) return shared;

    std::shared_ptr<GlGpuMesh> gpu = std::move(reuse);
    const bool fresh = !gpu;
    if (fresh) {
        gpu = std::make_shared<GlGpuMesh>();
        glGenVertexArrays(1, &gpu->vao);
        glGenBuffers(1, &gpu->vbo);
        glGenBuffers(1, &gpu->ibo);
    } else {
        // The buffers are about to change, so the old hash must stop leading to them.
        byContent_.erase(gpu->contentHash);
    }
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 fresh ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    // The vertex array records this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                 mesh.triangles.data(), fresh ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    // 12 floats make 48 bytes per vertex; uv, for example, starts at float 6, byte 24.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int offsets[] = {0, 3, 6, 8};
    const int sizes[] = {3, 3, 2, 4};
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offsets[a]) * sizeof(float)));
    }
    for (GLuint a = kInstanceModelLocation; a <= kInstanceColorLocation; ++a) {
        glEnableVertexAttribArray(a);
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    gpu->indexCount = static_cast<GLsizei>(mesh.triangles.size());
    gpu->hasNormals = normals;
    gpu->contentHash = hash;
    byContent_[hash] = gpu;
    return gpu;
}

void GlMeshCache::Evict(int64_t frame, int64_t frames) {
    // Entries go first, because dropping them is what expires the weak pointers swept below. With
    // `frames` 300, a mesh last used in frame 100 stays through frame 400 and goes at 401.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsedFrame > frames)
            it = entries_.erase(it);
        else
            ++it;
    }
    for (auto it = byContent_.begin(); it != byContent_.end();) {
        if (it->second.expired())
            it = byContent_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
