#include "app/autoplay/StudentPicker.h"

#include "app/autoplay/ClassroomContext.h"
#include "app/autoplay/TeacherRig.h"
#include "app/autoplay/PlayerControls.h"
#include "game/simulation/Student.h"
#include "platform/engine/GameObject.h"

namespace {
// Shares of the half height above the body's middle: the head first, then the shoulders, then the chest.
constexpr float kAimPoints[] = {0.6f, 0.85f, 0.25f};
constexpr int kAimPointCount = 3;
}  // namespace

void StudentPicker::Reset() {
    target_ = nullptr;
    point_ = 0;
    coveredSince_ = -1.0;
}

StudentPicker::Result StudentPicker::Pick(teacherSimulation::Student* target, ClassroomContext& c) {
    if (target != target_.get()) {
        Reset();
        target_ = target;
    }
    if (!target || !c.rig) return Result::Aiming;
    const float error = c.rig->AimAt(TeacherRig::AimPoint(target->gameObject(), kAimPoints[point_]),
                                     TeacherRig::screenCentre(), *c.look, *c.hands);
    engine::GameObject* at = c.rig->pointedAt();
    teacherSimulation::Student* seen = at ? at->GetComponentInParent<teacherSimulation::Student>() : nullptr;
    if (seen == target && error < kPressWithinDegrees) {
        coveredSince_ = -1.0;
        return c.hands->PressAction() ? Result::Pressed : Result::Aiming;
    }
    if (error < kPressWithinDegrees * 0.5f && seen != target) {
        if (coveredSince_ < 0.0) coveredSince_ = c.now;
        if (c.now - coveredSince_ > kCoveredSeconds) {
            coveredSince_ = -1.0;
            if (++point_ >= kAimPointCount) {
                point_ = 0;
                return Result::Covered;
            }
        }
    }
    return Result::Aiming;
}
