#pragma once
// A backend that draws nothing and counts what it was asked to draw: the headless game's renderer and the
// tests' window into the frame walk.
#include <cstddef>
#include <cstdint>

#include "platform/render/IRenderBackend.h"

namespace engine {

class NullRenderBackend : public IRenderBackend {
public:
    struct Counts {
        int cameras = 0;
        int meshes = 0;
        int64_t triangles = 0;
        int uiCanvases = 0;
        size_t uiItems = 0;
    };

    void BeginFrame(const RenderFrameInfo& frame) override;
    void BeginCamera(const CameraView& view) override;
    void DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material) override;
    void DrawUI(const UIDrawList& list) override;
    void EndFrame() override;

    int64_t frames = 0;
    Counts lastFrame;  // the last finished frame

private:
    Counts current_;
    bool inFrame_ = false;
};

}  // namespace engine
