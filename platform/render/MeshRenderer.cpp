/*
 * Offers the mesh of the object's MeshFilter as a single draw call and reports its world bounds.
 * Without a filter or mesh, nothing is drawn and the bounds shrink to a point at the object's
 * position.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return Bounds(transform()->position(), Vector3(0));
    return filter->mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const Camera&, std::vector<DrawCall>& out) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->triangles.empty()) return;
    out.push_back({filter->mesh.get(), transform()->localToWorldMatrix(), &material});
}

}  // namespace engine
