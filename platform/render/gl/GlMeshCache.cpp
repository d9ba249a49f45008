#include "platform/render/gl/GlMeshCache.h"

namespace engine {

namespace {
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
}

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, e] : entries_) Free(e);
}

void GlMeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    e.vao = e.vbo = e.ibo = 0;
}

const GlMeshCache::Entry* GlMeshCache::Get(const Mesh& mesh, int64_t frame) {
    if (mesh.triangles.empty()) return nullptr;
    Entry& e = entries_[&mesh];
    const Bounds& b = mesh.bounds();
    const bool same = e.vao && e.version == mesh.version() && e.vertexCount == mesh.vertices.size() &&
                      e.triangleCount == mesh.triangles.size() && e.boundsCenter == b.center &&
                      e.boundsExtents == b.extents;
    if (!same) Upload(mesh, e);
    e.lastUsedFrame = frame;
    return &e;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& e) {
    const bool fresh = e.vao == 0;
    if (fresh) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    const size_t n = mesh.vertices.size();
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
    // A mesh edited after its first upload is probably edited again (a stroke being drawn).
    const GLenum usage = fresh ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                 mesh.triangles.data(), usage);
    if (fresh) {
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int offsets[] = {0, 3, 6, 8};
        const int sizes[] = {3, 3, 2, 4};
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(offsets[a]) * sizeof(float)));
        }
    }
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    e.hasNormals = normals;
    e.version = mesh.version();
    e.vertexCount = n;
    e.triangleCount = mesh.triangles.size();
    e.boundsCenter = mesh.bounds().center;
    e.boundsExtents = mesh.bounds().extents;
}

void GlMeshCache::Evict(int64_t frame, int64_t frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsedFrame > frames) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
