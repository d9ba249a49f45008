/*
 * Builds the scene pieces that the world tests share, each in its own pass through the harness.
 * Floor, obstacles and characters fit together by height: the floor's top is at y 0, and a
 * character's origin is at its feet. Tests call `BuildFloor` first and then add to it.
 */
#include "tests/game/world/WorldFixture.h"

#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace worldtest {

using namespace engine;

void WorldFixture::BuildFloor(bool navMesh) {
    h.Build([&] {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
    });
    if (navMesh) {
        // The same box as the collider, so the mesh and the physics floor agree. `ASSERT_TRUE`
        // requires this function to return void.
        geometry.AddBox(Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        ASSERT_TRUE(NavMesh::Build(geometry));
    }
}

GameObject* WorldFixture::Obstacle(const Vector3& center, const Vector3& size, float yawDegrees,
                                   const std::string& tag) {
    GameObject* go = nullptr;
    h.Build([&] {
        go = GameObject::Create("Obstacle");
        go->tag = tag;
        go->transform()->SetPositionAndRotation(center, Quat::Euler(0, yawDegrees, 0));
        go->AddComponent<BoxCollider>()->size = size;
    });
    return go;
}

GameObject* WorldFixture::Character(const std::string& name, const Vector3& at) {
    GameObject* go = nullptr;
    h.Build([&] {
        go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        // Half of the 1.8 height, so the capsule's bottom is at the transform's own y.
        capsule->center = Vector3(0, 0.9f, 0);
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        go->AddComponent<Rigidbody>();
        go->AddComponent<ThirdPersonCharacter>();
    });
    return go;
}

}  // namespace worldtest
