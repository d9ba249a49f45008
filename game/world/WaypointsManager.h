#pragma once
// WaypointsManager is the registry of the crowd's waypoints: the points are the objects placed under it.
// Every frame it lists the active ones, in hierarchy order, so that points shown or hidden at run time join
// or leave the list.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class WaypointsManager : public engine::Component {
public:
    static engine::Ref<WaypointsManager> instance;

    std::vector<engine::Ref<engine::Transform>> waypoints;

    void Awake() override;
    void Update() override;
    // The active transforms below this one, in hierarchy order, into `waypoints`.
    void Collect();
};
