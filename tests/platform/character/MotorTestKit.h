#pragma once
// A small world for the motor tests: a floor, boxes placed on it, and a character whose controller walks
// at a set velocity on stable ground and falls under gravity otherwise.
#include <string>

#include "platform/character/BaseCharacterController.h"
#include "platform/character/KinematicCharacterMotor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/SceneHarness.h"

namespace motortest {

using namespace engine;

class WalkController : public BaseCharacterController {
public:
    Ref<KinematicCharacterMotor> motor;
    Vector3 wanted{0};
    Vector3 gravity{0, -30, 0};
    Vector3 jumpVelocity{0};  // applied once, with an unground, when set
    int steps = 0;

    void UpdateRotation(Quaternion&, float) override {}
    void UpdateVelocity(Vector3& v, float dt) override {
        ++steps;
        if (jumpVelocity != Vector3(0)) {
            v = jumpVelocity;
            jumpVelocity = Vector3(0);
            motor->ForceUnground();
            return;
        }
        if (motor->GroundingStatus.IsStableOnGround) {
            const float speed = glm::length(wanted);
            v = speed > 0 ? motor->GetDirectionTangentToSurface(wanted, motor->GroundingStatus.GroundNormal) * speed
                          : Vector3(0);
        } else {
            v += gravity * dt;
        }
    }
};

inline BoxCollider* Block(const std::string& name, const Vector3& center, const Vector3& size,
                          const Vector3& euler = Vector3(0)) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    go->transform()->SetEulerAngles(euler);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

struct Character {
    KinematicCharacterMotor* motor = nullptr;
    WalkController* controller = nullptr;
};

inline Character SpawnCharacter(const Vector3& position, const std::string& name = "character") {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    Character c;
    c.motor = go->AddComponent<KinematicCharacterMotor>();
    c.controller = go->AddComponent<WalkController>();
    c.controller->motor = c.motor;
    c.motor->CharacterController = c.controller;
    return c;
}

// The floor's top is at y = 0.
inline BoxCollider* Floor() {
    return Block("floor", {0, -0.5f, 0}, {60, 1, 60});
}

}  // namespace motortest
