/*
 * Each call to Pick takes one step towards confirming a student: TeacherRig finds a visible point,
 * turns the view towards it and tells what the crosshair last rested on, and PlayerControls
 * presses the key. The student and the time cover began are kept between calls, so the caller
 * repeats the call with the same student until it gets Pressed or Covered.
 */
#include "app/autoplay/StudentPicker.h"

#include "app/autoplay/ClassroomContext.h"
#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/TeacherRig.h"
#include "game/simulation/Student.h"
#include "platform/engine/GameObject.h"

void StudentPicker::Reset() {
    target_ = nullptr;
    coveredSince_ = -1.0;
}

StudentPicker::Result StudentPicker::Pick(teacherSimulation::Student* target, ClassroomContext& c) {
    if (target != target_.get()) {
        Reset();
        target_ = target;
    }
    if (!target || !c.rig) return Result::Aiming;
    const std::optional<engine::Vector3> point = c.rig->VisiblePoint(target->gameObject(), c.rig->studentLayers());
    if (!point) {
        // Keep turning towards it meanwhile, so the view is ready once it can see.
        c.rig->AimAt(TeacherRig::AimPoint(target->gameObject(), 0.6f), TeacherRig::screenCentre(), *c.look, *c.hands);
        // A negative time means not covered. Cover first seen at 10.0 is reported only after 10.3,
        // and one clear view starts the count again.
        if (coveredSince_ < 0.0) coveredSince_ = c.now;
        return c.now - coveredSince_ > kCoveredSeconds ? Result::Covered : Result::Aiming;
    }
    coveredSince_ = -1.0;
    const float error = c.rig->AimAt(*point, TeacherRig::screenCentre(), *c.look, *c.hands);
    engine::GameObject* at = c.rig->pointedAt();
    teacherSimulation::Student* seen = at ? at->GetComponentInParent<teacherSimulation::Student>() : nullptr;
    // A press that PressAction turns down stays Aiming, so the next call tries again.
    if (seen == target && error < kPressWithinDegrees) return c.hands->PressAction() ? Result::Pressed : Result::Aiming;
    return Result::Aiming;
}
