/*
 * Tallies one frame in a running count that BeginFrame zeroes and EndFrame publishes, so readers
 * of lastFrame don't see a half-counted frame.
 */
#include "platform/render/NullRenderBackend.h"

namespace engine {

void NullRenderBackend::BeginFrame(const RenderFrameInfo&) {
    current_ = Counts{};
    inFrame_ = true;
}

void NullRenderBackend::BeginCamera(const CameraView&) {
    ++current_.cameras;
}

void NullRenderBackend::DrawMesh(const Mesh& mesh, const Matrix4x4&, const Material&) {
    ++current_.meshes;
    // The list holds three indices per triangle, so 36 entries count as 12.
    current_.triangles += static_cast<int64_t>(mesh.triangles.size() / 3);
}

void NullRenderBackend::DrawUI(const UIDrawList& list) {
    current_.uiCanvases += static_cast<int>(list.canvases.size());
    current_.uiItems += list.itemCount();
}

void NullRenderBackend::EndFrame() {
    // An EndFrame without a BeginFrame, or a second one in a row, changes neither lastFrame nor
    // frames.
    if (!inFrame_) return;
    inFrame_ = false;
    lastFrame = current_;
    ++frames;
}

}  // namespace engine
