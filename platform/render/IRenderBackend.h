#pragma once
// The drawing side of the renderer. RenderWorld walks the scene each frame and calls, in order:
// BeginFrame, then per camera BeginCamera / DrawMesh… / EndCamera, then DrawUI once, then EndFrame.
// The OpenGL backend implements it for windows; NullRenderBackend counts calls for headless runs and tests.
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/UIDrawList.h"

namespace engine {

struct RenderFrameInfo {
    int screenWidth = 0;
    int screenHeight = 0;
    int64_t frame = 0;
};

struct CameraView {
    const Camera* camera = nullptr;
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Vector3 position{0};
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    RenderTexture* target = nullptr;  // null: the screen
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void BeginFrame(const RenderFrameInfo& frame) = 0;
    virtual void BeginCamera(const CameraView& view) = 0;
    virtual void DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material) = 0;
    virtual void EndCamera() {}
    virtual void DrawUI(const UIDrawList& list) = 0;
    virtual void EndFrame() = 0;
    // False: the world only opens and closes each frame, without walking cameras, renderers or the interface.
    virtual bool WantsScene() const { return true; }
};

}  // namespace engine
