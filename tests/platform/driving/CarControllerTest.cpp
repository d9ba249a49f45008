// The arcade car: throttle, brake and reverse, steering, staying on the road, and what happens when it
// meets a wall — driven through the named axes by CarUserControl.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/driving/CarController.h"
#include "platform/driving/CarUserControl.h"
#include "tests/platform/driving/DrivingTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using namespace drivingtest;

namespace {

// A flat road with one car on it, stepped at 0.02 s. The harness is a member, so each CarWorld has
// its own scene and input, and nothing carries over from one world to the next.
struct CarWorld {
    testsupport::SceneHarness h{0.02f};
    CarController* car = nullptr;

    // The scenery callback runs inside the same Build as the road and before the car is created,
    // so it can place obstacles but must not use the car, which is still null.
    template <class F>
    CarWorld(const Vector3& start, F&& scenery) {
        h.Build([&] {
            FlatRoad();
            scenery();
            GameObject* go = GameObject::Create("car");
            go->transform()->SetPosition(start);
            car = go->AddComponent<CarController>();
            go->AddComponent<CarUserControl>();
        });
    }
    explicit CarWorld(const Vector3& start = Vector3(0)) : CarWorld(start, [] {}) {}
    Vector3 position() const { return car->transform()->position(); }
    // The axes keep their values until set again, so one call holds the pedals and the wheel
    // through all the steps that follow.
    void Axes(float x, float y) {
        h.input().SetAxis("Joystick Move X", x);
        h.input().SetAxis("Joystick Move Y", y);
    }
};

}  // namespace

TEST(CarController, ThrottleBrakeAndReverse) {
    CarWorld w;
    // Ten steps to settle on the road before the throttle is applied.
    w.h.StepSeconds(0.2);
    EXPECT_TRUE(w.car->IsGrounded());
    EXPECT_NEAR(w.position().y, 0.0f, 0.01f);

    w.Axes(0, 1);
    w.h.StepSeconds(1.0);
    // From rest, one second at full throttle gives a speed equal to the acceleration figure.
    EXPECT_NEAR(w.car->CurrentSpeed(), w.car->Acceleration, 0.15f) << "full throttle: its acceleration";
    w.h.StepSeconds(5.0);
    EXPECT_FLOAT_EQ(w.car->CurrentSpeed(), w.car->MaxSpeed) << "capped at the top speed";
    EXPECT_NEAR(w.position().x, 0.0f, 1e-3f) << "straight ahead without steering";

    w.Axes(0, -1);
    // Time to stop from top speed is speed over deceleration. The extra 0.05 s covers two and a
    // half steps, so rounding to whole steps can't leave the car still rolling forward.
    const float brakeSeconds = w.car->MaxSpeed / w.car->BrakeDeceleration;
    w.h.StepSeconds(brakeSeconds + 0.05);
    EXPECT_LE(w.car->CurrentSpeed(), 0.0f);
    w.h.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(w.car->CurrentSpeed(), -w.car->MaxReverseSpeed) << "held back once stopped: reverse";

    w.Axes(0, 0);
    w.h.StepSeconds(5.0);
    EXPECT_FLOAT_EQ(w.car->CurrentSpeed(), 0.0f) << "coasts to a stop";
    EXPECT_NEAR(w.position().y, 0.0f, 0.01f);
}

TEST(CarController, SteersRightForPositiveXAndTurnsTighterWhenSlow) {
    // Runs a fresh car straight for 2 s to gain speed, then steers fully for 1 s. The heading
    // change in that second divided by the speed approximates degrees per metre. DeltaAngle keeps
    // the sign across the wrap (350 to 10 is +20), and the 1e-3 floor avoids dividing by zero.
    auto turnAfter = [](float speedInput) {
        CarWorld w;
        w.Axes(0, speedInput);
        w.h.StepSeconds(2.0);
        const float before = w.car->transform()->eulerAngles().y;
        w.Axes(1, speedInput);
        w.h.StepSeconds(1.0);
        const float after = w.car->transform()->eulerAngles().y;
        return Mathf::DeltaAngle(before, after) / std::max(std::fabs(w.car->CurrentSpeed()), 1e-3f);
    };
    const float slow = turnAfter(0.3f);
    const float fast = turnAfter(1.0f);
    EXPECT_GT(slow, 0.0f) << "a positive X turns to the right (clockwise seen from above)";
    EXPECT_GT(fast, 0.0f);
    EXPECT_GT(slow, fast) << "degrees per metre: the steering closes in with speed";
}

TEST(CarController, AWallStopsItAndItSlidesAlongAtAGlance) {
    // A wall across the road at z = 20 (its face).
    auto wall = [] { Block("wall", {0, 2, 20.5f}, {100, 4, 1}); };
    {
        CarWorld w(Vector3(0), wall);
        w.Axes(0, 1);
        w.h.StepSeconds(6.0);
        EXPECT_LT(w.position().z, 20.0f - 2.0f) << "the nose stays out of the wall";
        EXPECT_NEAR(w.car->CurrentSpeed(), 0.0f, 0.3f) << "head on, its speed is lost";
    }
    {
        // At a glance (45 degrees), it scrapes along the wall instead.
        CarWorld w(Vector3(0), wall);
        // Starts 8 m short of the face at 45 degrees, so a straight path would meet it at x = 8.
        // Getting beyond x = 12 therefore takes sliding along the wall.
        w.car->Teleport(Vector3(0, 0, 12.0f), 45.0f);
        w.Axes(0, 1);
        w.h.StepSeconds(3.0);
        EXPECT_LT(w.position().z, 20.0f - 0.9f);
        EXPECT_GT(w.position().x, 12.0f);
        EXPECT_GT(w.car->CurrentSpeed(), 3.0f);
    }
}

// Builds its own scene because CarWorld's road reaches 150 m each way and would still be under the
// car.
TEST(CarController, FallsOffTheEndOfTheRoad) {
    testsupport::SceneHarness h(0.02f);
    CarController* car = nullptr;
    h.Build([&] {
        Block("short road", {0, -0.5f, 0}, {10, 1, 20});  // ends at z = 10
        car = GameObject::Create("car")->AddComponent<CarController>();
        car->gameObject()->AddComponent<CarUserControl>();
    });
    h.input().SetAxis("Joystick Move Y", 1.0f);
    h.StepSeconds(4.0);
    EXPECT_FALSE(car->IsGrounded());
    EXPECT_LT(car->transform()->position().y, -2.0f);
}

TEST(CarController, IgnoresInputThatIsNotANumber) {
    CarWorld w;
    w.car->Move(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0, 0);
    // Switched off before stepping so that the axes don't replace the values just given to Move.
    w.car->gameObject()->GetComponent<CarUserControl>()->SetEnabled(false);
    w.h.StepSeconds(1.0);
    // Exact comparison also catches a position that has become NaN, because NaN equals nothing.
    EXPECT_EQ(w.position().x, 0.0f);
    EXPECT_EQ(w.position().z, 0.0f);
    EXPECT_FLOAT_EQ(w.car->CurrentSpeed(), 0.0f);
}
