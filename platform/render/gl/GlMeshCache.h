#pragma once
// GPU copies of meshes. A mesh is uploaded on first draw and again whenever its version moves on; copies
// nobody drew for a while are freed. Meshes carry no identity of their own, so an entry also remembers a
// fingerprint of the geometry (counts and bounds): a new mesh that happens to reuse a freed one's address
// never draws the old triangles.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace engine {

class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        bool hasNormals = false;
        uint64_t version = 0;
        size_t vertexCount = 0, triangleCount = 0;
        Vector3 boundsCenter{0}, boundsExtents{0};
        int64_t lastUsedFrame = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's GPU copy, uploaded if needed; null for a mesh without triangles.
    const Entry* Get(const Mesh& mesh, int64_t frame);
    // Frees copies unused for `frames` frames.
    void Evict(int64_t frame, int64_t frames);
    size_t size() const { return entries_.size(); }

private:
    void Upload(const Mesh& mesh, Entry& e);
    static void Free(Entry& e);
    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<float> scratch_;
};

}  // namespace engine
