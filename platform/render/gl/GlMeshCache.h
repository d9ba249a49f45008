#pragma once
// GPU copies of meshes. A mesh is uploaded on first draw and again whenever its version moves on; copies
// nobody drew for a while are freed. Meshes with the same contents share one GPU copy (every cube of every
// ShapeRenderer is the same eight corners), which is what lets the renderer draw them together as
// instances. Meshes carry no identity of their own, so an entry also remembers a fingerprint of the geometry
// (counts and bounds): a new mesh that happens to reuse a freed one's address never draws the old triangles.
//
// A GPU copy's vertex array also has the per-instance attributes enabled (model matrix at locations 4..7,
// colour at 8); the renderer points them into its instance buffer before each instanced draw.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace engine {

struct GlGpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool hasNormals = false;
    uint64_t contentHash = 0;
    GlGpuMesh() = default;
    ~GlGpuMesh();
    GlGpuMesh(const GlGpuMesh&) = delete;
    GlGpuMesh& operator=(const GlGpuMesh&) = delete;
};

class GlMeshCache {
public:
    static constexpr GLuint kInstanceModelLocation = 4;  // 4 columns: 4..7
    static constexpr GLuint kInstanceColorLocation = 8;

    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's GPU copy, uploaded if needed; null for a mesh without triangles.
    const GlGpuMesh* Get(const Mesh& mesh, int64_t frame);
    // Frees copies unused for `frames` frames.
    void Evict(int64_t frame, int64_t frames);
    size_t meshCount() const { return entries_.size(); }
    size_t gpuCopyCount() const;

private:
    struct Entry {
        std::shared_ptr<GlGpuMesh> gpu;
        uint64_t version = 0;
        size_t vertexCount = 0, triangleCount = 0;
        Vector3 boundsCenter{0}, boundsExtents{0};
        int64_t lastUsedFrame = 0;
    };
    // New contents into `reuse` when given (a copy only this mesh used), else into a new or shared copy.
    std::shared_ptr<GlGpuMesh> Upload(const Mesh& mesh, std::shared_ptr<GlGpuMesh> reuse);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::unordered_map<uint64_t, std::weak_ptr<GlGpuMesh>> byContent_;
    std::vector<float> scratch_;
};

}  // namespace engine
