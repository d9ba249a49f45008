#pragma once
// A backend that draws nothing. Made to walk, it counts what it was asked to draw (the tests' window into the
// frame walk); idle, it only counts frames, so the headless game that keeps it pays nothing for drawing.
#include <cstddef>
#include <cstdint>

#include "platform/render/IRenderBackend.h"

namespace engine {

class NullRenderBackend : public IRenderBackend {
public:
    enum class Mode { Walk, Idle };
    explicit NullRenderBackend(Mode mode = Mode::Walk) : mode_(mode) {}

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
    bool WantsScene() const override { return mode_ == Mode::Walk; }

    int64_t frames = 0;
    Counts lastFrame;  // the last finished frame

private:
    Mode mode_;
    Counts current_;
    bool inFrame_ = false;
};

}  // namespace engine
