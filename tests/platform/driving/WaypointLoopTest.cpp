// The traffic route: lengths, positions by distance with wrapping, and the smoothed corners passing
// through the points.
#include <gtest/gtest.h>

#include "platform/driving/WaypointLoop.h"
#include "platform/engine/GameObject.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// A square with 10 m sides. The route closes from the last point back to the first, so the
// straight version is 40 m long.
WaypointLoop* Square(bool smooth) {
    auto* loop = GameObject::Create("route")->AddComponent<WaypointLoop>();
    loop->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    loop->smooth = smooth;
    return loop;
}

}  // namespace

TEST(WaypointLoop, StraightSegmentsByDistanceWrapBothWays) {
    testsupport::SceneHarness h;
    WaypointLoop* loop = nullptr;
    h.Build([&] { loop = Square(false); });
    EXPECT_FLOAT_EQ(loop->Length(), 40.0f);
    struct Case {
        float distance;
        Vector3 point;
    };
    // Distances wrap by whole laps of 40: 45 becomes 5, while -5 and -85 both become 35, which is
    // 5 m down the last side, at (0, 0, 5).
    for (Case c : {Case{0, {0, 0, 0}}, Case{5, {5, 0, 0}}, Case{15, {10, 0, 5}}, Case{40, {0, 0, 0}},
                   Case{45, {5, 0, 0}}, Case{-5, {0, 0, 5}}, Case{-85, {0, 0, 5}}}) {
        EXPECT_NEAR(glm::length(loop->GetPoint(c.distance) - c.point), 0.0f, 1e-4f) << c.distance;
    }
    EXPECT_NEAR(glm::length(loop->GetDirection(5) - Vector3(1, 0, 0)), 0.0f, 1e-4f);
    // 25 m lies on the third side, where x falls from 10 to 0.
    EXPECT_NEAR(glm::length(loop->GetDirection(25) - Vector3(-1, 0, 0)), 0.0f, 1e-4f);
}

TEST(WaypointLoop, SmoothRoutePassesThroughItsPointsAndRebuildsWhenThePointsChange) {
    testsupport::SceneHarness h;
    WaypointLoop* loop = nullptr;
    h.Build([&] { loop = Square(true); });
    const float length = loop->Length();
    EXPECT_GT(length, 40.0f) << "rounded corners swing out past the square";
    EXPECT_LT(length, 45.0f);
    // Each waypoint lies on the route.
    for (const Vector3& p : loop->points) {
        // Samples the route every 0.05 m and keeps the nearest. A point on the route is at most
        // about 0.025 m from a sample, which leaves room within the 0.05 limit.
        float best = 1e9f;
        for (float d = 0; d < length; d += 0.05f) best = std::min(best, Vec::Distance(loop->GetPoint(d), p));
        EXPECT_LT(best, 0.05f);
    }
    // Only the public fields change, with no rebuild call, so Length has to notice by itself. Two
    // points 20 m apart make a loop of 20 + 20.
    loop->points = {{0, 0, 0}, {20, 0, 0}};
    loop->smooth = false;
    EXPECT_FLOAT_EQ(loop->Length(), 40.0f) << "there and back";
}

// With no points the position is the origin, and with one it is that point whatever the distance.
// The length is 0 in both cases, so there is no lap to wrap by.
TEST(WaypointLoop, TooFewPointsGiveAnEmptyRoute) {
    testsupport::SceneHarness h;
    WaypointLoop* loop = nullptr;
    h.Build([&] { loop = GameObject::Create("route")->AddComponent<WaypointLoop>(); });
    EXPECT_FLOAT_EQ(loop->Length(), 0.0f);
    EXPECT_EQ(loop->GetPoint(3.0f), Vector3(0));
    loop->points = {{1, 2, 3}};
    EXPECT_FLOAT_EQ(loop->Length(), 0.0f);
    EXPECT_EQ(loop->GetPoint(3.0f), Vector3(1, 2, 3));
}
