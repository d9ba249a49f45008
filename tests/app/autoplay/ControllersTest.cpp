// The player's own controls: the look that learns how far its input turns the view, the walk that reads
// the stick against a view and gets round what blocks it, the watchdog and the judgement draws.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay/Judgement.h"
#include "app/autoplay/LookController.h"
#include "app/autoplay/WalkController.h"
#include "app/autoplay/Watchdog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tests/support/SceneHarness.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Drives the autoplay controls with made-up views, positions and times, so no game scene has to
// run. The look tests close the loop themselves: each turn the controller asks for is scaled by a
// gain it is not told, and the resulting view is fed back on the next frame. The walk and watchdog
// tests pass the clock in as plain numbers, which makes timeouts exact and instant. This helper
// turns angles into a unit vector, with yaw 0 along +z, yaw 90 along +x and positive pitch
// upwards.
Vector3 Direction(float yawDegrees, float pitchDegrees) {
    const float y = yawDegrees * engine::Mathf::Deg2Rad, p = pitchDegrees * engine::Mathf::Deg2Rad;
    return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

struct ViewCase {
    float yawPerUnit, pitchPerUnit;  // how far one unit of look input turns this view in a frame
};

class LookLearning : public ::testing::TestWithParam<ViewCase> {};

TEST_P(LookLearning, SettlesOnTheTargetWhateverTheTurnPerUnit) {
    const ViewCase v = GetParam();
    float yaw = 10.0f, pitch = 0.0f;
    const Vector3 target = Direction(-120.0f, -25.0f);
    LookController look;
    float error = 180.0f;
    int frames = 0;
    // The error belongs to the view before this frame's turn, so the loop ends one frame after the
    // view gets close enough.
    for (; frames < 300 && error > 0.5f; ++frames) {
        LookController::Look turn = look.Aim(Direction(yaw, pitch), target);
        error = turn.errorDegrees;
        yaw += turn.x * v.yawPerUnit;
        // At 90 degrees the horizontal part of the direction vanishes and yaw loses its meaning,
        // so the pitch stops just short.
        pitch = std::clamp(pitch + turn.y * v.pitchPerUnit, -89.0f, 89.0f);
    }
    EXPECT_LT(error, 0.5f) << "after " << frames << " frames";
    // Tighter than the loop's cap of 300, so slow learning fails too.
    EXPECT_LT(frames, 120);
}

// A negative value is an inverted axis: the controller has to learn the sign of the turn as well
// as its size.
INSTANTIATE_TEST_SUITE_P(Views, LookLearning,
                         ::testing::Values(ViewCase{1.0f, 1.0f}, ViewCase{3.7f, 2.5f}, ViewCase{0.2f, 0.3f},
                                           ViewCase{-2.0f, 1.0f}, ViewCase{1.0f, -1.5f}));

TEST(LookController, AFrameWithoutATurnTeachesNothing) {
    LookController look;
    look.Aim(Direction(0, 0), Direction(60, 0));
    const float gain = look.yawGain();
    // Reading the unchanged view as a response to the last input would wrongly teach a gain of
    // zero.
    look.Aim(Direction(0, 0), Direction(60, 0));  // no physics step ran: the view did not move
    EXPECT_FLOAT_EQ(look.yawGain(), gain);
}

struct StickCase {
    Vector3 viewForward;
    Vector3 direction;
    Vector2 stick;
};

class StickMapping : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickMapping, ReadsTheStickAgainstTheView) {
    const StickCase c = GetParam();
    testsupport::SceneHarness h;
    engine::Transform* view = engine::GameObject::Create("View")->transform();
    view->SetRotation(engine::Quat::LookRotation(c.viewForward));
    const Vector2 stick = WalkController::StickFor(c.direction, view);
    EXPECT_NEAR(stick.x, c.stick.x, 1e-4f);
    EXPECT_NEAR(stick.y, c.stick.y, 1e-4f);
}

// The expected sticks have unit length whatever the distance, so {3, 0, 0} gives {1, 0}. For a
// view along +x, +z lies to the left, hence {-1, 0}.
INSTANTIATE_TEST_SUITE_P(Views, StickMapping,
                         ::testing::Values(StickCase{{0, 0, 1}, {0, 0, 5}, {0, 1}},
                                           StickCase{{0, 0, 1}, {3, 0, 0}, {1, 0}},
                                           StickCase{{1, 0, 0}, {1, 0, 0}, {0, 1}},
                                           StickCase{{1, 0, 0}, {0, 0, 1}, {-1, 0}},
                                           // Looking down at the floor: height and the pitch are ignored.
                                           StickCase{{0, -1, 1}, {0, 2, 4}, {0, 1}}));

TEST(WalkController, WithoutAViewTheStickFollowsTheWorldAxes) {
    const Vector2 stick = WalkController::StickFor({-2, 0, 0}, nullptr);
    EXPECT_NEAR(stick.x, -1.0f, 1e-5f);
    EXPECT_NEAR(stick.y, 0.0f, 1e-5f);
}

TEST(WalkController, ArrivesAndStepsAsideWhenBlocked) {
    WalkController walk;
    walk.SetGoal({0, 0, 10}, 0.5f);
    WalkController::Stick first = walk.Update({0, 0, 0}, nullptr, 0.0);
    EXPECT_FALSE(first.arrived);
    EXPECT_NEAR(first.y, 1.0f, 1e-5f);
    // The body does not move: after a while the player tries sideways.
    WalkController::Stick later;
    // The position stays at the origin while about two seconds pass; the last stick is kept, and
    // by then one detour must have begun.
    for (double t = 0.0; t < 2.0; t += 0.1) later = walk.Update({0, 0, 0}, nullptr, t);
    EXPECT_GT(std::fabs(later.x), 0.5f) << "a sidestep";
    EXPECT_EQ(walk.detours(), 1);
    // About 0.22 from the goal, inside the 0.5 radius, so it arrives although the point is not
    // exact.
    EXPECT_TRUE(walk.Update({0.1f, 0, 9.8f}, nullptr, 3.1).arrived);
}

TEST(Watchdog, FiresOnlyAfterTheFingerprintStoodStillForTheLimit) {
    Watchdog dog(10.0);
    EXPECT_FALSE(dog.Observe("a", 0.0));
    EXPECT_FALSE(dog.Observe("a", 9.5));
    EXPECT_FALSE(dog.Observe("b", 9.9)) << "progress restarts the count";
    // Counted from the change at 9.9: 19.0 is 9.1 seconds of standing still, under the limit, and
    // 20.0 is 10.1, over it.
    EXPECT_FALSE(dog.Observe("b", 19.0));
    EXPECT_TRUE(dog.Observe("b", 20.0));
    EXPECT_NEAR(dog.stillSeconds(20.0), 10.1, 1e-9);
}

TEST(Judgement, SkillIsTheShareOfRightCalls) {
    Judgement perfect(1.0f, 1), hopeless(0.0f, 1), half(0.5f, 9), again(0.5f, 9);
    int right = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_TRUE(perfect.Right());
        EXPECT_FALSE(hopeless.Right());
        const bool r = half.Right();
        // Both are drawn once per pass; an extra draw from either would put the two sequences out
        // of step.
        EXPECT_EQ(r, again.Right()) << "the same seed draws the same calls";
        right += r;
    }
    // The tolerance allows 100 calls either way out of 2000, and the fixed seed gives the same
    // count on each run.
    EXPECT_NEAR(right / 2000.0, 0.5, 0.05);
    EXPECT_EQ(half.made(), 2000);
    EXPECT_EQ(half.right(), right);
}

}  // namespace
