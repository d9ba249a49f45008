// The orbit camera: its defaults, turning by look input within the vertical limits, zooming, and being
// pulled in by what stands behind the followed point (but not by colliders it is told to ignore).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/character/OrbitCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// Degrees about the vertical, measured from +Z towards +X: (0, 0, 1) gives 0 and (1, 0, 0) gives
// 90. The height of the vector plays no part.
float Yaw(const Vector3& v) {
    return std::atan2(v.x, v.z) * Mathf::Rad2Deg;
}

struct OrbitWorld {
    testsupport::SceneHarness h;
    OrbitCamera* camera = nullptr;
    Transform* target = nullptr;

    OrbitWorld() {
        h.Build([&] {
            target = GameObject::Create("target")->transform();
            target->SetPosition({0, 1.6f, 0});
            camera = GameObject::Create("camera")->AddComponent<OrbitCamera>();
        });
        camera->SetFollowTransform(target);
    }
    // Drives the camera directly rather than by stepping the harness, so a test decides exactly
    // how many 0.02 s updates run. The same zoom and look are passed on each pass, so input adds
    // up: three updates with a look of 40 ask for 120 degrees.
    void Update(int times, float zoom = 0, Vector3 look = Vector3(0)) {
        for (int i = 0; i < times; ++i) camera->UpdateWithInput(0.02f, zoom, look);
    }
};

}  // namespace

TEST(OrbitCamera, StartsWithTheDefaultsTheGameRelieson) {
    OrbitWorld w;
    OrbitCamera& c = *w.camera;
    EXPECT_FLOAT_EQ(c.FollowingSharpness, 10000);
    EXPECT_FLOAT_EQ(c.DefaultDistance, 6);
    EXPECT_FLOAT_EQ(c.MinDistance, 0);
    EXPECT_FLOAT_EQ(c.MaxDistance, 10);
    EXPECT_FLOAT_EQ(c.DistanceMovementSpeed, 5);
    EXPECT_FLOAT_EQ(c.DistanceMovementSharpness, 10);
    EXPECT_FALSE(c.InvertX);
    EXPECT_FALSE(c.InvertY);
    EXPECT_FLOAT_EQ(c.DefaultVerticalAngle, 20);
    EXPECT_FLOAT_EQ(c.MinVerticalAngle, -90);
    EXPECT_FLOAT_EQ(c.MaxVerticalAngle, 90);
    EXPECT_FLOAT_EQ(c.RotationSpeed, 1);
    EXPECT_FLOAT_EQ(c.RotationSharpness, 10000);
    EXPECT_FLOAT_EQ(c.ObstructionCheckRadius, 0.2f);
    EXPECT_EQ(c.ObstructionLayers, Physics::AllLayers);
    EXPECT_FLOAT_EQ(c.ObstructionSharpness, 10000);
    EXPECT_FLOAT_EQ(c.TargetDistance, c.DefaultDistance);
    EXPECT_EQ(c.PlanarDirection, Vec::forward);
    EXPECT_FLOAT_EQ(c.targetVerticalAngle(), 0.0f) << "level on creation";

    w.Update(1);
    // The target stands at height 1.6 and the default distance is 6 along a level +Z view, which
    // puts the camera at (0, 1.6, -6).
    EXPECT_NEAR(glm::length(c.transform()->position() - Vector3(0, 1.6f, -6)), 0.0f, 1e-3f) << "behind, level";
    EXPECT_NEAR(glm::dot(c.transform()->forward(), Vec::forward), 1.0f, 1e-5f);
}

TEST(OrbitCamera, TurnsByLookInputWithinTheVerticalLimits) {
    OrbitWorld w;
    w.Update(1, 0, {30, 0, 0});
    EXPECT_NEAR(Yaw(w.camera->PlanarDirection), 30.0f, 1e-3f) << "positive x turns right";
    w.camera->RotationSpeed = 2.0f;
    // Starts from the 30 degrees already turned: 30 - 30 * 2 = -30.
    w.Update(1, 0, {-30, 0, 0});
    EXPECT_NEAR(Yaw(w.camera->PlanarDirection), -30.0f, 1e-3f) << "scaled by the sensitivity";
    w.camera->RotationSpeed = 1.0f;

    w.Update(1, 0, {0, -40, 0});
    // The vertical angle grows as the look's y falls: 0 + 40 = 40. The forward vector's y is then
    // about -sin(40) = -0.64, just past the -0.6 checked next.
    EXPECT_FLOAT_EQ(w.camera->targetVerticalAngle(), 40.0f);
    EXPECT_LT(w.camera->transform()->forward().y, -0.6f) << "negative y looks down";
    // 40 + 3 * 40 would be 160, so the limit of 90 has to hold.
    w.Update(3, 0, {0, -40, 0});
    EXPECT_FLOAT_EQ(w.camera->targetVerticalAngle(), 90.0f) << "clamped";
    w.camera->InvertY = true;
    w.Update(1, 0, {0, -40, 0});
    // Inverted, the same input now lowers the angle: 90 - 40 = 50. This also shows that the excess
    // above the limit was dropped, since counting down from 160 would still leave 90.
    EXPECT_FLOAT_EQ(w.camera->targetVerticalAngle(), 50.0f);
}

TEST(OrbitCamera, ZoomsWithinItsDistanceLimits) {
    OrbitWorld w;
    w.Update(1, 1.0f);
    EXPECT_FLOAT_EQ(w.camera->TargetDistance, 10.0f) << "6 + 5, clamped at 10";
    w.Update(1, -3.0f);
    // 10 - 3 * 5 = -5, clamped to the minimum distance of 0.
    EXPECT_FLOAT_EQ(w.camera->TargetDistance, 0.0f);
    // The target distance changes at once, but the camera's own distance gets 100 updates (2 s) to
    // follow before the position is compared.
    w.Update(100);
    EXPECT_NEAR(Vec::Distance(w.camera->transform()->position(), w.target->position()), 0.0f, 1e-3f);
}

TEST(OrbitCamera, PullsInForObstructionsButNotForIgnoredColliders) {
    OrbitWorld w;
    BoxCollider* wall = nullptr;
    w.h.Build([&] {
        auto* go = GameObject::Create("wall");
        go->transform()->SetPosition({0, 1.6f, -3.5f});  // near face at z = -3
        wall = go->AddComponent<BoxCollider>();
        wall->size = {10, 10, 1};
    });
    w.Update(2);
    EXPECT_TRUE(w.camera->distanceIsObstructed());
    // The check has a radius of 0.2, so the camera stops that far short of the wall's face: 3 -
    // 0.2 = 2.8.
    EXPECT_NEAR(w.camera->currentDistance(), 3.0f - w.camera->ObstructionCheckRadius, 0.02f);
    EXPECT_FLOAT_EQ(w.camera->TargetDistance, 6.0f) << "the wanted distance is kept";

    w.camera->IgnoredColliders.emplace_back(wall);
    w.Update(100);
    EXPECT_FALSE(w.camera->distanceIsObstructed());
    EXPECT_NEAR(w.camera->currentDistance(), 6.0f, 1e-3f);

    // Zooming while obstructed starts from the pulled-in distance.
    w.camera->IgnoredColliders.clear();
    // With the wall counted again, the current distance must be back at about 2.8 before the zoom
    // below is applied.
    w.Update(2);
    w.Update(1, 0.2f);
    // The zoom adds 0.2 * 5 = 1 to the pulled-in 2.8. Starting from the wanted distance would have
    // given 6 + 1 = 7.
    EXPECT_NEAR(w.camera->TargetDistance, 2.8f + 1.0f, 0.03f);
}
