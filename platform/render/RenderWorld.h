#pragma once
// The renderer's view of the scene: every live camera and renderer registers here when first enabled, and
// each frame (OnRender, after LateUpdate and the destroy flush) the world walks them for the backend —
// cameras in depth order, each drawing the renderers on its culling layers (opaque first, then transparent
// ones back to front; from inside a closed room, only what shows through its openings), then the user interface from
// the registered sources, on top.
//
// The world owns its backend and starts on the null one (an idle NullRenderBackend: frames are opened and
// closed, nothing is walked), which headless runs keep; a window puts its OpenGL backend in at start-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderRoom.h"
#include "platform/render/Renderer.h"
#include "platform/render/UIDrawList.h"

namespace engine {

class RenderWorld : public IEngineSystem {
public:
    // The running engine's render world, created on first use.
    static RenderWorld& Current();

    void Register(Camera* camera);
    void Register(Renderer* renderer);
    void Register(RenderRoom* room);

    // Enabled cameras on active objects, by depth then registration.
    std::vector<Camera*> cameras();
    void ForEachCamera(const std::function<void(Camera&)>& visit);
    // Enabled renderers on active objects, in registration order.
    void ForEachRenderer(const std::function<void(Renderer&)>& visit);

    // Moves drawing to `backend`; null puts the idle null backend back.
    void SetBackend(std::unique_ptr<IRenderBackend> backend);
    IRenderBackend& backend() const { return *backend_; }

    // Sources are held weakly and dropped once they expire.
    void AddUISource(std::weak_ptr<IUIDrawSource> source);
    void BuildUIDrawList(UIDrawList& out);

    // One frame into `backend`.
    void Render(IRenderBackend& backend);
    void OnRender() override;
    int64_t framesRendered() const { return framesRendered_; }

private:
    void RenderCamera(IRenderBackend& backend, Camera& camera);

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<RenderRoom>> rooms_;
    size_t prunedCamerasAt_ = 64, prunedRenderersAt_ = 64,
           prunedRoomsAt_ = 64;  // list sizes at which Register drops dead entries
    std::vector<std::weak_ptr<IUIDrawSource>> uiSources_;
    std::unique_ptr<IRenderBackend> backend_ = std::make_unique<NullRenderBackend>(NullRenderBackend::Mode::Idle);
    std::vector<DrawCall> calls_;
    UIDrawList uiList_;
    int64_t framesRendered_ = 0;
};

}  // namespace engine
