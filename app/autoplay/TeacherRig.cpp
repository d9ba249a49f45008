/*
 * Bind gathers the teacher's body, view and crosshair into refs that the instance methods read, so
 * it has to run before them. AimAt and WalkOn turn a target into look and stick input on the
 * player's controls. VisiblePoint tries points on a target and SpotSeeing tries places to stand,
 * and both ask Sees whether a ray meets the target first. AimPoint works out where a target is
 * from its colliders, whose lists are cached per object until the hierarchy version changes.
 */
#include "app/autoplay/TeacherRig.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "app/autoplay/LookController.h"
#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/UiProbe.h"
#include "app/autoplay/WalkController.h"
#include "game/simulation/Detectore.h"
#include "game/simulation/StudentSelection.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/world/FpCharacterController.h"
#include "game/world/PlayerInt.h"
#include "platform/app/Screen.h"
#include "platform/character/OrbitCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerEngine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

bool TeacherRig::Bind(TeacherSimulationManager* director) {
    Teacher* teacher = director ? director->currentTeacher.get() : nullptr;
    if (!teacher) return false;
    teacher_ = teacher;
    const uint64_t version = engine::Engine::Current().hierarchyVersion();
    // The teacher is compared as well as the version, because the director can name another
    // teacher without the hierarchy having changed.
    if (lookedUp_.get() != teacher || lookedUpAt_ != version) {
        lookedUp_ = teacher;
        lookedUpAt_ = version;
        controller_ = teacher->GetComponentInChildren<FpCharacterController>(true);
        input_ = teacher->GetComponentInChildren<PlayerInt>(true);
    }
    if (auto* controller = controller_.get()) body_ = controller->transform();
    // The input's own camera comes first; the main camera stands in when there is no input or it
    // has no camera.
    if (auto* input = input_.get(); input && input->CharacterCamera)
        view_ = input->CharacterCamera->transform();
    else if (engine::Camera* cam = engine::Camera::main())
        view_ = cam->transform();
    if (teacher->stdSelection) crosshair_ = teacher->stdSelection->pointer.get();
    return body_ && view_ && camera();
}

engine::Camera* TeacherRig::camera() const {
    return engine::Camera::main();
}

engine::Vector2 TeacherRig::screenCentre() {
    return {engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
}

engine::Vector2 TeacherRig::crosshairPoint() const {
    if (crosshair_ && crosshair_->pointer) return UiProbe::ScreenPoint(crosshair_->pointer.get());
    return screenCentre();
}

engine::GameObject* TeacherRig::pointedAt() const {
    return crosshair_ ? crosshair_->PointerAtGO.get() : nullptr;
}

bool TeacherRig::WalkOn(WalkController& walk, PlayerControls& hands, double gameTime) {
    if (!body_) return false;
    WalkController::Stick stick = walk.Update(body_->position(), view_.get(), gameTime);
    // On arrival no stick is sent, and the caller learns of it from the return value alone.
    if (!stick.arrived) hands.Move({stick.x, stick.y});
    return stick.arrived;
}

float TeacherRig::AimAt(const engine::Vector3& target, const engine::Vector2& screenPoint, LookController& look,
                        PlayerControls& hands) {
    engine::Camera* cam = camera();
    // 180 degrees is the widest angle there is, so without a camera a caller's "close enough" test
    // fails.
    if (!cam) return 180.0f;
    const engine::Ray ray = cam->ScreenPointToRay(screenPoint);
    // The angle is taken from the ray's origin, not the body, so it is the chosen screen point
    // that ends up on the target.
    LookController::Look turn = look.Aim(ray.direction, target - ray.origin);
    hands.Look(turn.x, turn.y);
    return turn.errorDegrees;
}

namespace {
// One collider under an object aimed at, with its box as of the last look and what that box was made of:
// a seated class is aimed over every frame, and its boxes only change when a part moves or is reshaped.
struct AimPart {
    engine::Collider* collider = nullptr;
    bool known = false;
    bool active = false;
    uint64_t transformVersion = 0;
    engine::ColliderGeometry geometry;
    engine::Bounds bounds;

    const engine::Bounds& Box() {
        const bool nowActive = collider->isActiveAndEnabled();
        const uint64_t version = collider->transform()->version();
        const engine::ColliderGeometry shape = collider->geometry();
        // The three values are read on every call, and only the bounds query is saved when none
        // has changed. known forces the first query, since a fresh part's default values could
        // happen to match.
        if (!known || nowActive != active || version != transformVersion || !(shape == geometry)) {
            bounds = collider->bounds();
            known = true;
            active = nowActive;
            transformVersion = version;
            geometry = shape;
        }
        return bounds;
    }
};

// The colliders under each object aimed at, kept while the hierarchy stays as it was: the player aims at a
// whole class every frame, and walking the figures' parts for them cost more than the rest of its frame.
struct ColliderLists {
    uint64_t hierarchyVersion = ~uint64_t{0};
    std::unordered_map<const engine::GameObject*, std::vector<AimPart>> byObject;
};

std::vector<AimPart>& PartsUnder(const engine::GameObject* object) {
    static engine::PerEngine<ColliderLists> perEngine;
    ColliderLists& lists = *perEngine;
    const uint64_t version = engine::Engine::Current().hierarchyVersion();
    // The map holds raw object and collider pointers, so it is emptied before any lookup under a
    // new version. For the same reason the returned reference must not be kept across a hierarchy
    // change.
    if (lists.hierarchyVersion != version) {
        lists.byObject.clear();
        lists.hierarchyVersion = version;
    }
    // An object without colliders keeps its empty list, so it is not searched again under this
    // version.
    auto [it, made] = lists.byObject.try_emplace(object);
    if (made)
        for (engine::Collider* c : object->GetComponentsInChildren<engine::Collider>()) {
            AimPart& part = it->second.emplace_back();
            part.collider = c;
        }
    return it->second;
}
}  // namespace

engine::Vector3 TeacherRig::AimPoint(const engine::GameObject* object, float upShare) {
    if (!object) return engine::Vector3(0.0f);
    bool any = false;
    engine::Vector3 lo(0.0f), hi(0.0f);
    for (AimPart& part : PartsUnder(object)) {
        if (!part.collider->enabled()) continue;
        const engine::Bounds& b = part.Box();
        // The first box sets both corners; merging it with the zero start values would stretch the
        // bounds to the world origin.
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (!any) return object->transform()->position();
    const engine::Vector3 centre = (lo + hi) * 0.5f;
    // An upShare of 0 gives the centre and 1 the top. With boxes from y = 0 to 1.6 and 0.6, the
    // result is 0.8 + 0.8 * 0.6 = 1.28.
    return centre + engine::Vector3(0.0f, (hi.y - lo.y) * 0.5f * upShare, 0.0f);
}

int TeacherRig::studentLayers() const {
    if (teacher_ && teacher_->stdSelection) return teacher_->stdSelection->layer;
    return engine::Physics::DefaultRaycastLayers;
}

bool TeacherRig::Sees(const engine::Vector3& eye, const engine::Vector3& point, const engine::GameObject* target,
                      int layers) {
    const engine::Vector3 to = point - eye;
    const float distance = engine::Vec::Magnitude(to);
    // A zero distance would make the division below meaningless, so it counts as not seen.
    if (!target || distance <= 0.0f) return false;
    engine::RaycastHit hit;
    // The ray runs a metre past the point, so a target whose surface lies a little behind the
    // point still counts as hit.
    if (!engine::Physics::Raycast(eye, to / distance, hit, distance + 1.0f, layers) || !hit.transform) return false;
    // The collider hit may sit on a child of the target, so the search climbs through its parents.
    for (const engine::Transform* t = hit.transform; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}

namespace {
// Points over a body, most telling first: the head, then around it, then lower down.
constexpr float kHeights[] = {0.6f, 0.85f, 0.35f, 0.0f};
constexpr float kSides[] = {0.0f, 0.6f, -0.6f};
}  // namespace

std::optional<engine::Vector3> TeacherRig::VisiblePoint(const engine::GameObject* target, int layers) const {
    engine::Camera* cam = camera();
    if (!cam || !target) return std::nullopt;
    const engine::Vector3 eye = cam->transform()->position();
    const engine::Vector3 base = AimPoint(target, 0.0f);
    const engine::Vector3 half = AimPoint(target, 1.0f) - base;  // (0, half height, 0)
    // Horizontal and at right angles to the line from eye to target: with the target 4 straight
    // ahead along z this is (4, 0, 0), normalized to (1, 0, 0).
    engine::Vector3 across = engine::Vec::Normalized(engine::Vector3(base.z - eye.z, 0.0f, eye.x - base.x));
    const float width = 0.2f;  // half a body's width
    for (float h : kHeights)
        for (float side : kSides) {
            // With a half height of 0.8, the first try is 0.48 above the centre, then the same
            // height 0.12 to either side, before the next height.
            const engine::Vector3 p = base + half * h + across * (side * width);
            if (Sees(eye, p, target, layers)) return p;
        }
    return std::nullopt;
}

std::optional<engine::Vector3> TeacherRig::SpotSeeing(const engine::GameObject* target, int layers) const {
    engine::Camera* cam = camera();
    if (!cam || !body_ || !target) return std::nullopt;
    const engine::Vector3 feet = body_->position();
    // The camera's present offset from the feet is carried to each spot, to judge the view as if
    // the body stood there.
    const engine::Vector3 eyeAbove = cam->transform()->position() - feet;
    const engine::Vector3 aim = AimPoint(target, 0.6f);
    std::optional<engine::Vector3> best;
    float bestDistance = 1e9f;
    for (float radius : {0.8f, 1.6f, 2.4f, 3.2f}) {
        for (int k = 0; k < 12; ++k) {
            // Twelve directions, 30 degrees apart, starting at world +z; k = 3 gives 90 degrees,
            // which is +x.
            const float a = static_cast<float>(k) * 30.0f * engine::Mathf::Deg2Rad;
            engine::Vector3 spot = feet + engine::Vector3(std::sin(a), 0.0f, std::cos(a)) * radius;
            if (engine::NavMesh::HasMesh()) {
                engine::NavMeshHit onMesh;
                if (!engine::NavMesh::SamplePosition(spot, onMesh, 0.3f)) continue;
                spot = onMesh.position;
                // Not through a wall or a desk: the way there must stay on the mesh.
                if (engine::Vec::Distance(engine::NavMesh::MoveAlongSurface(feet, spot), spot) > 0.2f) continue;
            }
            if (!Sees(spot + eyeAbove, aim, target, layers)) continue;
            // Measured after the snap to the mesh, so spots on one ring can differ in distance.
            const float d = engine::Vec::Distance(spot, feet);
            if (d < bestDistance) bestDistance = d, best = spot;
        }
        // A wider ring is tried only when the nearer ones gave nothing, which keeps the walk short
        // and saves rays.
        if (best) return best;
    }
    return best;
}
