#include "app/autoplay/TeacherRig.h"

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
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

bool TeacherRig::Bind(TeacherSimulationManager* director) {
    Teacher* teacher = director ? director->currentTeacher.get() : nullptr;
    if (!teacher) return false;
    teacher_ = teacher;
    if (auto* controller = teacher->GetComponentInChildren<FpCharacterController>(true))
        body_ = controller->transform();
    if (auto* input = teacher->GetComponentInChildren<PlayerInt>(true); input && input->CharacterCamera)
        view_ = input->CharacterCamera->transform();
    else if (engine::Camera* cam = engine::Camera::main())
        view_ = cam->transform();
    if (teacher->stdSelection) crosshair_ = teacher->stdSelection->pointer.get();
    return body_ && view_ && camera();
}

engine::Camera* TeacherRig::camera() const { return engine::Camera::main(); }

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
    if (!stick.arrived) hands.Move({stick.x, stick.y});
    return stick.arrived;
}

float TeacherRig::AimAt(const engine::Vector3& target, const engine::Vector2& screenPoint, LookController& look,
                            PlayerControls& hands) {
    engine::Camera* cam = camera();
    if (!cam) return 180.0f;
    const engine::Ray ray = cam->ScreenPointToRay(screenPoint);
    LookController::Look turn = look.Aim(ray.direction, target - ray.origin);
    hands.Look(turn.x, turn.y);
    return turn.errorDegrees;
}

engine::Vector3 TeacherRig::AimPoint(const engine::GameObject* object, float upShare) {
    if (!object) return engine::Vector3(0.0f);
    bool any = false;
    engine::Vector3 lo(0.0f), hi(0.0f);
    for (engine::Collider* c : object->GetComponentsInChildren<engine::Collider>()) {
        if (!c->enabled()) continue;
        const engine::Bounds b = c->bounds();
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (!any) return object->transform()->position();
    const engine::Vector3 centre = (lo + hi) * 0.5f;
    return centre + engine::Vector3(0.0f, (hi.y - lo.y) * 0.5f * upShare, 0.0f);
}
