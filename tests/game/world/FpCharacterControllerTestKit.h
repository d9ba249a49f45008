#pragma once
// A floor with the first-person rig standing on it, stepped one physics step per frame, driven by the same
// named axes and buttons a player uses.
#include <functional>

#include "game/world/FpCharacterController.h"
#include "game/world/PlayerInt.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/SceneHarness.h"

namespace fptest {

using namespace engine;

inline BoxCollider* Block(const std::string& name, const Vector3& center, const Vector3& size) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

struct FpWorld {
    testsupport::SceneHarness h;
    FirstPersonRig rig;

    // `configure` runs inside the build, after the rig is made and before it wakes.
    explicit FpWorld(const Vector3& spawn, const std::function<void()>& scenery = {},
                     const std::function<void(FirstPersonRig&)>& configure = {}, float frameSeconds = 0.02f)
        : h(frameSeconds) {
        h.Build([&] {
            Block("floor", {0, -0.5f, 0}, {80, 1, 80});
            if (scenery) scenery();
            FirstPersonRigOptions options;
            options.position = spawn;
            rig = CreateFirstPersonRig(options);
            if (configure) configure(rig);
        });
    }

    Vector3 position() const { return rig.character->transform()->position(); }
    KinematicCharacterMotor& motor() const { return *rig.motor; }
    // Runs `steps` physics steps (one per frame at the default frame length).
    void Steps(int steps) { h.Step(steps); }
};

}  // namespace fptest
