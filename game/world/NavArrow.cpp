#include "game/world/NavArrow.h"

#include "platform/engine/Math.h"

void NavArrow::Update() {
    if (!target) return;
    engine::Vector3 aim = target->position();
    aim.y = transform()->position().y;
    // Standing on the target gives no direction to face; keep the last one.
    if (engine::Vec::SqrMagnitude(aim - transform()->position()) < 1e-8f) return;
    transform()->LookAt(aim);
}
