#pragma once
// A floor to walk on and walking characters for the world tests. Frames are 0.02 s, one physics step each.
#include <gtest/gtest.h>

#include <string>

#include "game/world/ThirdPersonCharacter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "tests/support/SceneHarness.h"

namespace worldtest {

class WorldFixture : public ::testing::Test {
protected:
    // A 40 x 40 m floor (a box whose top is at y 0), also the navigation geometry when `navMesh` is set.
    void BuildFloor(bool navMesh = false);
    // A box obstacle; `tag` e.g. "Street".
    engine::GameObject* Obstacle(const engine::Vector3& center, const engine::Vector3& size, float yawDegrees = 0.0f,
                                 const std::string& tag = "Untagged");
    // A character with capsule, rotation-locked body and motor (no walking agent yet), facing +z.
    engine::GameObject* Character(const std::string& name, const engine::Vector3& at);

    testsupport::SceneHarness h{0.02f, 5};
    engine::NavMeshGeometry geometry;
};

}  // namespace worldtest
