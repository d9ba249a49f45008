#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

// Erases references that test false from the list itself, then returns the usable objects in
// registration order. Disabled or inactive ones are skipped but stay registered, so they return
// once enabled. The result is a separate vector, so a registration made during a walk cannot
// invalidate the iteration.
template <class T>
std::vector<T*> Live(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    std::vector<T*> out;
    for (auto& r : list)
        if (!r->IsDestroyed() && r->isActiveAndEnabled()) out.push_back(r.get());
    return out;
}

// Drawing drops the destroyed entries every frame; a run that never draws (headless) drops them here, once
// the list has doubled since it was last cleared, so every scene's renderers and their life tokens are let
// go within a scene or two of their unload.
template <class T>
void AddPruned(std::vector<Ref<T>>& list, size_t& pruneAt, T* item) {
    if (list.size() >= pruneAt) {
        std::erase_if(list, [](const Ref<T>& r) { return !r; });
        pruneAt = std::max<size_t>(64, 2 * list.size());
    }
    list.emplace_back(item);
}

// Whether a box keeps clear of the inner side of a plane (a normal and offset, positive inside).
bool Outside(const Vector4& plane, const Bounds& b) {
    const Vector3 n(plane);
    return glm::dot(n, b.center) + plane.w + glm::dot(glm::abs(n), b.extents) < 0;
}

// Whether a world-space box can show in the view: tested against the six planes of the view volume (those
// of a clip-space matrix, rows combined as usual). Nothing the camera cannot see reaches the backend, so a
// room behind the camera costs neither vertices nor its share of the shadow pass.
bool InView(const Matrix4x4& viewProjection, const Bounds& b) {
    const glm::mat4 m = glm::transpose(viewProjection);
    const Vector4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    return std::none_of(std::begin(planes), std::end(planes), [&](const Vector4& p) { return Outside(p, b); });
}

// What a camera inside a closed room can see of the rest of the scene: the cones from the eye through each
// opening in view (its four edges and its own plane, beyond which the outside starts). A renderer reaching
// into the room's air is drawn as usual; one wholly outside must meet one of the cones.
class RoomSight {
public:
    RoomSight(const RenderRoom* room, const Vector3& eye, const Matrix4x4& viewProjection) : room_(room) {
        if (!room_) return;
        for (const RenderRoom::Opening& o : room_->openings) {
            const Bounds box(o.center, 2.0f * (glm::abs(o.halfWidth) + glm::abs(o.halfHeight)));
            if (!InView(viewProjection, box)) continue;
            Vector3 facing = glm::cross(o.halfWidth, o.halfHeight);
            const float ahead = glm::dot(facing, o.center - eye);
            if (std::abs(ahead) < 1e-6f) {
                seesAll_ = true;  // the eye in the opening's plane: no cone to go by
                return;
            }
            if (ahead < 0) facing = -facing;
            const Vector3 corners[4] = {o.center - o.halfWidth - o.halfHeight, o.center + o.halfWidth - o.halfHeight,
                                        o.center + o.halfWidth + o.halfHeight, o.center - o.halfWidth + o.halfHeight};
            Cone cone;
            cone[0] = Vector4(facing, -glm::dot(facing, o.center));
            for (int i = 0; i < 4; ++i) {
                Vector3 n = glm::cross(corners[i] - eye, corners[(i + 1) % 4] - eye);
                if (glm::dot(n, o.center - eye) < 0) n = -n;
                cone[i + 1] = Vector4(n, -glm::dot(n, eye));
            }
            cones_.push_back(cone);
        }
    }

    bool MayShow(const Bounds& b) const {
        if (!room_ || seesAll_) return true;
        Bounds air = room_->air;
        air.Expand(0.02f);  // a wall's face lying on the air's side still counts as inside
        if (air.Intersects(b)) return true;
        for (const Cone& cone : cones_)
            if (std::none_of(cone.begin(), cone.end(), [&](const Vector4& p) { return Outside(p, b); })) return true;
        return false;
    }

private:
    using Cone = std::array<Vector4, 5>;
    const RenderRoom* room_;
    bool seesAll_ = false;
    std::vector<Cone> cones_;
};

// The room whose air holds the whole of the camera's near plane, if any: a near plane reaching through a
// wall would show what lies behind it.
const RenderRoom* RoomAround(const Camera& camera, const Vector3& eye, const std::vector<RenderRoom*>& rooms) {
    if (camera.orthographic) return nullptr;
    const float t = std::tan(glm::radians(camera.fieldOfView) / 2.0f);
    const float a = camera.aspect();
    const float reach = camera.nearClipPlane * std::sqrt(1.0f + t * t * (1.0f + a * a));
    for (const RenderRoom* room : rooms) {
        const Vector3 off = glm::abs(eye - room->air.center);
        const Vector3 inner = room->air.extents - Vector3(reach);
        if (off.x <= inner.x && off.y <= inner.y && off.z <= inner.z) return room;
    }
    return nullptr;
}

}  // namespace

RenderWorld& RenderWorld::Current() {
    return *Engine::Current().GetOrAddService<RenderWorld>();
}

void RenderWorld::Register(Camera* camera) {
    AddPruned(cameras_, prunedCamerasAt_, camera);
}
void RenderWorld::Register(Renderer* renderer) {
    AddPruned(renderers_, prunedRenderersAt_, renderer);
}
void RenderWorld::Register(RenderRoom* room) {
    AddPruned(rooms_, prunedRoomsAt_, room);
}

std::vector<Camera*> RenderWorld::cameras() {
    auto live = Live(cameras_);
    std::stable_sort(live.begin(), live.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return live;
}

void RenderWorld::ForEachCamera(const std::function<void(Camera&)>& visit) {
    for (Camera* c : cameras()) visit(*c);
}

void RenderWorld::ForEachRenderer(const std::function<void(Renderer&)>& visit) {
    for (Renderer* r : Live(renderers_)) visit(*r);
}

void RenderWorld::AddUISource(std::weak_ptr<IUIDrawSource> source) {
    std::erase_if(uiSources_, [](const std::weak_ptr<IUIDrawSource>& s) { return s.expired(); });
    uiSources_.push_back(std::move(source));
}

void RenderWorld::BuildUIDrawList(UIDrawList& out) {
    out.Clear();
    std::erase_if(uiSources_, [](const std::weak_ptr<IUIDrawSource>& s) { return s.expired(); });
    // Locking keeps a source alive for the length of its call.
    for (auto& weak : uiSources_)
        if (auto source = weak.lock()) source->BuildUIDrawList(out);
}

void RenderWorld::SetBackend(std::unique_ptr<IRenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>(NullRenderBackend::Mode::Idle);
}

void RenderWorld::OnRender() {
    Render(*backend_);
}

void RenderWorld::Render(IRenderBackend& backend) {
    backend.BeginFrame({Screen::width(), Screen::height(), Time::frameCount()});
    if (backend.WantsScene()) {
        for (Camera* camera : cameras()) RenderCamera(backend, *camera);
        BuildUIDrawList(uiList_);
        backend.DrawUI(uiList_);
    }
    backend.EndFrame();
    ++framesRendered_;
}

void RenderWorld::RenderCamera(IRenderBackend& backend, Camera& camera) {
    CameraView view;
    view.camera = &camera;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.position = camera.transform()->position();
    view.pixelRect = camera.pixelRect();
    view.clearFlags = camera.clearFlags;
    view.backgroundColor = camera.backgroundColor;
    view.target = camera.targetTexture.get();
    backend.BeginCamera(view);

    calls_.clear();
    const Matrix4x4 viewProjection = view.projection * view.view;
    const RoomSight sight(RoomAround(camera, view.position, Live(rooms_)), view.position, viewProjection);
    for (Renderer* r : Live(renderers_)) {
        const int layer = r->gameObject()->layer;
        if (layer < 0 || layer > 31 || !(camera.cullingMask & (1 << layer))) continue;
        const Bounds bounds = r->bounds();
        if (!InView(viewProjection, bounds) || !sight.MayShow(bounds)) continue;
        const size_t before = calls_.size();
        r->CollectDraws(camera, calls_);
        for (size_t i = before; i < calls_.size(); ++i) {
            std::string why;
            if (calls_[i].mesh && calls_[i].material && calls_[i].mesh->IsValid(&why)) continue;
            if (!r->warnedInvalid_) {
                Log::Warning("RenderWorld: not drawing '" + r->gameObject()->name +
                             "': " + (why.empty() ? std::string("no mesh or material") : why));
                r->warnedInvalid_ = true;
            }
            calls_[i].mesh = nullptr;
        }
    }
    std::erase_if(calls_, [](const DrawCall& c) { return c.mesh == nullptr; });
    // Opaque first in submission order, then blended ones from the farthest in.
    auto firstTransparent =
        std::stable_partition(calls_.begin(), calls_.end(), [](const DrawCall& c) { return !c.material->transparent; });
    const Vector3 eye = view.position;
    std::stable_sort(firstTransparent, calls_.end(), [&](const DrawCall& a, const DrawCall& b) {
        float da = Vec::SqrMagnitude(Vector3(a.localToWorld[3]) - eye);
        float db = Vec::SqrMagnitude(Vector3(b.localToWorld[3]) - eye);
        return da > db;
    });
    for (const DrawCall& c : calls_) backend.DrawMesh(*c.mesh, c.localToWorld, *c.material);
    backend.EndCamera();
}

}  // namespace engine
