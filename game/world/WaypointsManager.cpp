#include "game/world/WaypointsManager.h"

#include "platform/engine/GameObject.h"

engine::Ref<WaypointsManager> WaypointsManager::instance;

void WaypointsManager::Awake() {
    instance = this;
    Collect();
}

void WaypointsManager::Update() {
    Collect();
}

namespace {
// Pre-order, as the hierarchy lists them; an inactive object hides its whole subtree.
void CollectActive(const engine::Transform& parent, std::vector<engine::Ref<engine::Transform>>& out) {
    for (engine::Transform* child : parent.children()) {
        if (!child->gameObject()->activeSelf()) continue;
        out.emplace_back(child);
        CollectActive(*child, out);
    }
}
}  // namespace

void WaypointsManager::Collect() {
    waypoints.clear();  // keeps its capacity: no allocation once the list has grown
    CollectActive(*transform(), waypoints);
}
