#pragma once
// SchoolDayStarter begins the day when the school scene is opened on its own (the gameplay frame starts it
// otherwise): on its first tick, unless the scene holds a gameplay frame, it brings up the game bridge and
// calls the director's StartGame().
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class TeacherSimulationManager;

class SchoolDayStarter : public engine::Component {
public:
    engine::Ref<TeacherSimulationManager> director;

    void Start() override;
};
