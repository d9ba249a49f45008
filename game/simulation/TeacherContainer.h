#pragma once
// TeacherContainer holds the teacher models of the third-person travel view, one child per model in the
// order of the selection stage, and shows the one the player chose, with the follow camera on it.
#include "platform/character/OrbitCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class TeacherSimulationManager;

class TeacherContainer : public engine::Component {
public:
    engine::Ref<TeacherSimulationManager> tsm;
    engine::Ref<engine::OrbitCamera> cam;  // the travel view's follow camera

    // Hides every model, shows the one at the director's index and makes it the camera's target.
    void ShowTeacher();
};
