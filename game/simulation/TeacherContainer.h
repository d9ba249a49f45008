#pragma once
// TeacherContainer holds the teacher models of the third-person travel view, one child per model in the
// order of the selection stage, and shows the one the player chose.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class TeacherSimulationManager;

class TeacherContainer : public engine::Component {
public:
    engine::Ref<TeacherSimulationManager> tsm;

    // Hides every model and shows the one at the director's index.
    void ShowTeacher();
    // Extended with the rest of its behaviour by its own component work.
};
