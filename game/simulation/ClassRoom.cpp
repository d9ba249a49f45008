/*
 * Collects the room's students once at the start, then shows them through a coroutine that closing
 * the door can cut short. Activate starts that coroutine and keeps its handle; DeActivate uses the
 * handle to tell a finished showing from an interrupted one and completes whatever is left. Both
 * read the director's current task to decide about homework sheets.
 */
#include "game/simulation/ClassRoom.h"

#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

void ClassRoom::Start() {
    engine::Physics::IgnoreLayerCollision(engine::LayerMask::NameToLayer("Student"),
                                          engine::LayerMask::NameToLayer("Teacher"));
    // The search includes inactive children, since the students may still be hidden at this point.
    students.clear();
    for (teacherSimulation::Student* s : GetComponentsInChildren<teacherSimulation::Student>(true))
        students.push_back(s);
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
}

void ClassRoom::Activate() {
    if (tsm && tsm->currentTeacher) tsm->currentTeacher->currentClass = this;
    showing_ = StartCoroutine(ShowStudents());
}

engine::Routine ClassRoom::ShowStudents() {
    // Read once, so one showing treats all its students alike.
    const bool homeworkDay = tsm && tsm->currentTask == TASKTYPE::TASKCHECK;
    for (size_t i = 0; i < students.size(); ++i) {
        if (teacherSimulation::Student* s = students[i].get()) {
            s->gameObject()->SetActive(true);
            if (s->papersheet) s->papersheet->SetActive(homeworkDay);
        }
        co_await engine::WaitForSeconds{timeForEachItemToActivate};
    }
}

void ClassRoom::DeActivate() {
    bool interrupted = showing_.IsRunning();
    if (interrupted) StopCoroutine(showing_);
    // Students the interrupted showing had not reached yet still need their sheet on a homework day:
    // without it the homework task can never collect its papers and the day cannot end.
    bool homework = interrupted && tsm && tsm->currentTask == TASKTYPE::TASKCHECK;
    for (auto& s : students) {
        if (!s) continue;
        // Must be read before SetActive: a student already visible got its sheet from
        // ShowStudents, and only the hidden ones still need it.
        bool wasHidden = !s->gameObject()->activeSelf();
        s->gameObject()->SetActive(true);
        if (homework && wasHidden && s->papersheet) s->papersheet->SetActive(true);
    }
}
