#include "game/simulation/Detectore.h"

#include "platform/app/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

void Detectore::Start() {
    MeasurePointer();
}

void Detectore::MeasurePointer() {
    engine::Vector2 centre(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
    if (pointer) {
        // Under an overlay canvas world space is screen pixels; the layout is brought up to date first.
        auto* rect = pointer->GetComponent<engine::RectTransform>();
        engine::Vector3 p = rect ? rect->position() : pointer->transform()->position();
        pointerPosition = engine::Vector2(p.x, p.y);
    } else {
        pointerPosition = centre;
    }
    hasPointerPosition_ = true;
}

engine::GameObject* Detectore::Detect(engine::LayerMask layer) {
    return Cast(engine::Vector2(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f), layer, MaxDist);
}

engine::GameObject* Detectore::Detect(engine::LayerMask layer, float dis) {
    // Asked before the first tick: the crosshair sits in the screen centre until it has been measured.
    if (!hasPointerPosition_) MeasurePointer();
    return Cast(pointerPosition, layer, dis);
}

engine::GameObject* Detectore::Cast(const engine::Vector2& screenPoint, engine::LayerMask layer, float reach) {
    engine::GameObject* found = nullptr;
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::RaycastHit hit;
        const engine::Ray ray = cam->ScreenPointToRay(screenPoint);
        // A thin ray slips past an arm or between a seated student's shoulder and the chair back; a narrow
        // sphere along the same line forgives an aim a hand's width off.
        if ((engine::Physics::Raycast(ray, hit, reach, layer) ||
             engine::Physics::SphereCast(ray.origin, kForgivingRadius, ray.direction, hit, reach, layer)) &&
            hit.transform)
            found = hit.transform->gameObject();
    }
    if (pointer) pointer->color = found ? engine::Color::red() : engine::Color::green();
    PointerAtGO = found;
    return found;
}
