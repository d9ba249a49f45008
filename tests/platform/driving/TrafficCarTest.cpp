// Traffic on its loop: it cruises round, brakes for what stands in its way and moves on when it is gone.
#include <gtest/gtest.h>

#include "platform/driving/TrafficCar.h"
#include "tests/platform/driving/DrivingTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using namespace drivingtest;

namespace {

// One car on a closed rectangular route of 60 + 10 + 60 + 10 = 140 m. Smoothing is off, so the
// sides stay straight and a distance converts to a position by simple arithmetic.
struct TrafficWorld {
    testsupport::SceneHarness h{0.02f};
    WaypointLoop* loop = nullptr;
    TrafficCar* car = nullptr;

    TrafficWorld() {
        h.Build([&] {
            FlatRoad();
            loop = GameObject::Create("route")->AddComponent<WaypointLoop>();
            loop->points = {{0, 0, 0}, {0, 0, 60}, {10, 0, 60}, {10, 0, 0}};
            loop->smooth = false;
            car = GameObject::Create("traffic")->AddComponent<TrafficCar>();
            car->route = loop;
            car->CruiseSpeed = 8.0f;
        });
    }
};

}  // namespace

TEST(TrafficCar, CruisesRoundItsLoopFacingTheWayItGoes) {
    TrafficWorld w;
    w.h.StepSeconds(2.0);
    // 2 s at 8 m/s is 16 m, all on the first side, so the car should be at z = 16 facing +Z.
    EXPECT_NEAR(w.car->distanceTravelled(), 16.0f, 0.2f);
    EXPECT_NEAR(glm::length(w.car->transform()->position() - Vector3(0, 0, 16)), 0.0f, 0.2f);
    EXPECT_NEAR(glm::dot(w.car->transform()->forward(), Vec::forward), 1.0f, 1e-3f);
    w.h.StepSeconds(20.0);  // 176 m in all on a 140 m loop
    // The distance wraps at the loop's length: 176 - 140 = 36.
    EXPECT_NEAR(w.car->distanceTravelled(), 36.0f, 0.5f);
    EXPECT_FALSE(w.car->blocked());
}

TEST(TrafficCar, StopsForAnObstacleAheadAndGoesOnWhenItIsGone) {
    TrafficWorld w;
    BoxCollider* crate = nullptr;
    w.h.Build([&] { crate = Block("crate", {0, 1, 30}, {2, 2, 2}); });  // in the lane, near face at z = 29
    // Unhindered, 6 s at 8 m/s would cover 48 m and carry the car well past the crate.
    w.h.StepSeconds(6.0);
    EXPECT_TRUE(w.car->blocked());
    EXPECT_FLOAT_EQ(w.car->currentSpeed(), 0.0f);
    // The position is taken as the middle of the body, so half its length is added to reach the
    // nose.
    const float nose = w.car->transform()->position().z + w.car->BodyLength * 0.5f;
    EXPECT_LT(nose, 29.0f) << "stopped short of it";
    EXPECT_GT(nose, 29.0f - w.car->StopDistance - 2.0f);

    Destroy(crate->gameObject());
    w.h.StepSeconds(3.0);
    EXPECT_FALSE(w.car->blocked());
    EXPECT_GT(w.car->transform()->position().z, 30.0f);
}
