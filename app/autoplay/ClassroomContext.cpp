/*
 * Finds the students active in the teacher's current class and turns the view towards them.
 * Students() feeds ClassCentre(), which feeds WatchClass(); no list is kept, so each call reads
 * the scene afresh.
 */
#include "app/autoplay/ClassroomContext.h"

#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/TeacherRig.h"
#include "app/autoplay/UiProbe.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

std::vector<teacherSimulation::Student*> ClassroomContext::Students() const {
    std::vector<teacherSimulation::Student*> out;
    Teacher* teacher = rig ? rig->teacher() : nullptr;
    ClassRoom* room = teacher ? teacher->currentClass.get() : nullptr;
    // Without a rig, teacher or current class the list is empty, which ClassCentre() handles as no
    // students.
    if (!room) return out;
    for (auto& s : room->students)
        if (s && s->gameObject()->activeInHierarchy()) out.push_back(s.get());
    return out;
}

engine::Vector3 ClassroomContext::ClassCentre() const {
    engine::Vector3 sum(0.0f);
    int n = 0;
    for (teacherSimulation::Student* s : Students()) {
        // Caught and jogging students are left out so they don't shift the mean.
        if (s->currentState == STUDENTSTATE::Caught || s->currentState == STUDENTSTATE::Jogging) continue;
        sum += TeacherRig::AimPoint(s->gameObject(), 0.5f);
        ++n;
    }
    // Avoids dividing by zero: looks 3 units ahead of the body, or at the origin when there is no
    // body.
    if (n == 0) return rig && rig->body() ? rig->body()->position() + rig->body()->forward() * 3.0f : sum;
    return sum / static_cast<float>(n);
}

void ClassroomContext::WatchClass() const {
    if (!rig || !look || !hands) return;
    rig->AimAt(ClassCentre(), TeacherRig::screenCentre(), *look, *hands);
}

bool ClassroomContext::Dismiss(const engine::GameObject* dialog) const {
    if (!UiProbe::Visible(dialog)) return false;
    hands->Click(UiProbe::FindButton(dialog));
    return true;
}
