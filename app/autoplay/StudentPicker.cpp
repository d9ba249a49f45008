/*
 * Serve runs one step of choosing per call: it checks that the teacher is ready, settles on a
 * student, then aims, walks or presses through the rig and controls in the context. target_
 * carries the choice from call to call, coveredSince_ times how long it has been hidden, and
 * covered_ holds the students to skip. Reset clears the first two but leaves covered_, which
 * Choose empties once no candidate is left.
 */
#include "app/autoplay/StudentPicker.h"

#include "app/autoplay/ClassroomContext.h"
#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/TeacherRig.h"
#include "app/autoplay/WalkController.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "platform/engine/GameObject.h"

void StudentPicker::Reset() {
    target_ = nullptr;
    coveredSince_ = -1.0;
}

StudentPicker::Result StudentPicker::Pick(teacherSimulation::Student* target, ClassroomContext& c) {
    // A new target must not inherit the old one's covered time, or it could be reported Covered on
    // its first hidden call.
    if (target != target_.get()) {
        Reset();
        target_ = target;
    }
    if (!target || !c.rig) return Result::Aiming;
    const std::optional<engine::Vector3> point = c.rig->VisiblePoint(target->gameObject(), c.rig->studentLayers());
    if (!point) {
        // Keep turning towards it meanwhile, so the view is ready once it can see.
        c.rig->AimAt(TeacherRig::AimPoint(target->gameObject(), 0.6f), TeacherRig::screenCentre(), *c.look, *c.hands);
        if (coveredSince_ < 0.0) coveredSince_ = c.now;
        // Hidden first at now = 10.0, the target stays Aiming until about 10.3 and is Covered on
        // later calls, until a point shows or Reset runs.
        return c.now - coveredSince_ > kCoveredSeconds ? Result::Covered : Result::Aiming;
    }
    coveredSince_ = -1.0;
    const float error = c.rig->AimAt(*point, TeacherRig::screenCentre(), *c.look, *c.hands);
    engine::GameObject* at = c.rig->pointedAt();
    teacherSimulation::Student* seen = at ? at->GetComponentInParent<teacherSimulation::Student>() : nullptr;
    // A press that PressAction turns down counts as Aiming, so the next call tries again.
    if (seen == target && error < kPressWithinDegrees) return c.hands->PressAction() ? Result::Pressed : Result::Aiming;
    return Result::Aiming;
}

teacherSimulation::Student* StudentPicker::Choose(ClassroomContext& c,
                                                  const std::function<bool(teacherSimulation::Student*)>& wanted) {
    teacherSimulation::Student* pick = target();
    if (pick && !wanted(pick)) pick = nullptr;
    if (!pick) {
        float best = 1e9f;
        const engine::Vector3 eye = c.rig->body()->position();
        const engine::Vector3 facing = c.rig->view()->forward();
        for (teacherSimulation::Student* s : c.Students()) {
            if (!wanted(s) || covered_.count(s->lifeToken())) continue;
            const float angle = engine::Vec::Angle(facing, TeacherRig::AimPoint(s->gameObject(), 0.6f) - eye);
            if (angle < best) best = angle, pick = s;
        }
    }
    if (!pick) covered_.clear();
    return pick;
}

void StudentPicker::PickOrGoRound(teacherSimulation::Student* target, ClassroomContext& c) {
    if (Pick(target, c) == Result::Covered && !c.walk->hasGoal()) {
        // Others sit in the way: move to where this student can be seen, else choose another one.
        if (auto spot = c.rig->SpotSeeing(target->gameObject(), c.rig->studentLayers())) {
            c.walk->SetGoal(*spot, 0.25f);
        } else {
            covered_.insert(target->lifeToken());
            // Choose keeps the current target without looking at covered_, so it has to be dropped
            // here for the skip to take effect.
            Reset();
        }
    }
    // Runs whatever Pick returned, so a walk set above starts in this same call and goes on after
    // the student comes into view. Stopping on arrival lets a later Covered look for a new spot.
    if (c.walk->hasGoal() && c.rig->WalkOn(*c.walk, *c.hands, c.gameTime)) c.walk->Stop();
}

void StudentPicker::Serve(ClassroomContext& c, TEACHERSTATE ready,
                          const std::function<bool(teacherSimulation::Student*)>& wanted, const Wording& words,
                          std::string& doing) {
    Teacher* teacher = c.rig->teacher();
    if (!teacher || teacher->currentState != ready) {
        Reset();
        doing = words.waiting;
        c.WatchClass();
        return;
    }
    teacherSimulation::Student* pick = Choose(c, wanted);
    if (!pick) {
        doing = words.none;
        c.WatchClass();
        return;
    }
    doing = words.choosing + pick->gameObject()->name;
    PickOrGoRound(pick, c);
}
