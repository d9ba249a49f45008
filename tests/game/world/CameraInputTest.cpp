// The stand-alone camera driver: follow set-up on its first tick, the zoom toggle of its first update, and
// look and zoom input every frame.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/CameraInput.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

struct CameraWorld {
    testsupport::SceneHarness h{1.0f / 60.0f};
    CameraInput* driver = nullptr;
    OrbitCamera* camera = nullptr;
    Transform* target = nullptr;

    explicit CameraWorld(float initialDistance) {
        h.Build([&] {
            GameObject* t = GameObject::Create("target");
            t->transform()->SetPosition({2, 1, 3});
            t->AddComponent<SphereCollider>();
            target = t->transform();
            GameObject* rig = GameObject::Create("camera rig");
            camera = rig->AddComponent<OrbitCamera>();
            driver = rig->AddComponent<CameraInput>();
            driver->CharacterCamera = camera;
            driver->followTransform = target;
        });
        camera->TargetDistance = initialDistance;
    }
};

}  // namespace

TEST(CameraInput, TogglesTheZoomOnItsFirstUpdateOnly) {
    struct Case {
        float initial, after;
    };
    for (Case c : {Case{6.0f, 0.0f}, Case{0.0f, 6.0f}}) {
        SCOPED_TRACE(c.initial);
        CameraWorld w(c.initial);
        w.h.Step(1);
        EXPECT_FALSE(w.driver->isFirstPerson);
        EXPECT_FLOAT_EQ(w.camera->TargetDistance, c.after);
        w.h.Step(120);
        EXPECT_FLOAT_EQ(w.camera->TargetDistance, c.after);
        EXPECT_NEAR(Vec::Distance(w.camera->transform()->position(), w.target->position()), c.after, 0.01f);
    }
}

TEST(CameraInput, FollowsItsTransformAndTurnsEveryFrame) {
    CameraWorld w(0.0f);  // toggled out to 6
    w.h.Step(120);
    EXPECT_EQ(w.camera->FollowTransform.get(), w.target);
    ASSERT_EQ(w.camera->IgnoredColliders.size(), 1u) << "the followed object's own collider";
    EXPECT_FALSE(w.camera->distanceIsObstructed());
    // Behind the target, level, looking along world forward.
    EXPECT_NEAR(glm::length(w.camera->transform()->position() - (w.target->position() - Vector3(0, 0, 6))), 0.0f,
                0.01f);

    // Look input every frame, not only in physics steps: 10 frames of 3 degrees.
    w.h.input().SetAxis("Mouse X", 3.0f);
    w.h.Step(10);
    w.h.input().SetAxis("Mouse X", 0.0f);
    w.h.Step(1);
    const Vector3 planar = w.camera->PlanarDirection;
    EXPECT_NEAR(std::atan2(planar.x, planar.z) * Mathf::Rad2Deg, 30.0f, 0.01f) << "turned right";

    // The target moves: the camera keeps its place relative to it.
    w.target->SetPosition({10, 1, 3});
    w.h.Step(1);
    EXPECT_NEAR(Vec::Distance(w.camera->transform()->position(), w.target->position()), 6.0f, 0.01f);
}
