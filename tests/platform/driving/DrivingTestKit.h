#pragma once
// Scenery for the driving tests: static boxes, a flat road whose surface is at y = 0.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace drivingtest {

using namespace engine;

inline BoxCollider* Block(const std::string& name, const Vector3& center, const Vector3& size) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

inline BoxCollider* FlatRoad(float halfExtent = 150.0f) {
    return Block("road", {0, -0.5f, 0}, {halfExtent * 2, 1, halfExtent * 2});
}

}  // namespace drivingtest
