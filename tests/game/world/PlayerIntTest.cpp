// The first-person input mapping: axes and buttons into the controller's input record, button edges
// delivered once per step, the camera's first-person zoom toggle and its follow set-up, and the heading taken
// from a camera that looks straight down or up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/game/world/FpCharacterControllerTestKit.h"

using namespace engine;
using namespace fptest;

namespace {

class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

}  // namespace

TEST(PlayerInt, CrouchPressAndReleaseWithinOneStepBeginsACrouchAndLosesTheRelease) {
    struct Case {
        const char* name;
        bool sameStep;
        bool crouchingAfter;
    };
    for (Case c : {Case{"press and release in one step", true, true}, Case{"in two steps", false, false}}) {
        SCOPED_TRACE(c.name);
        // Frames of 5 ms: four frames per physics step, so a tap (down one frame, up the next) can fall
        // between two steps.
        StepCounter* counter = nullptr;
        FpWorld w(
            {0, 0, 0}, [&] { counter = GameObject::Create("counter")->AddComponent<StepCounter>(); }, {}, 0.005f);
        w.h.Step(40);
        // Line up right after a step.
        const int before = counter->steps;
        ASSERT_TRUE(w.h.StepUntil([&] { return counter->steps > before; }, 1.0));
        if (c.sameStep) {
            w.h.input().TapButton("Crouch");
            w.h.Step(2);  // down, then up: no step in between
            ASSERT_EQ(counter->steps, before + 1);
            w.h.Step(2);  // the next step sees both
            ASSERT_EQ(counter->steps, before + 2);
        } else {
            w.h.input().HoldButton("Crouch", true);
            w.h.Step(4);
            ASSERT_EQ(counter->steps, before + 2);
            w.h.input().HoldButton("Crouch", false);
            w.h.Step(4);
        }
        EXPECT_TRUE(w.rig.character->isCrouching() == c.crouchingAfter);
        EXPECT_EQ(w.rig.character->shouldBeCrouching(), c.crouchingAfter);
        w.h.Step(40);
        EXPECT_EQ(w.rig.character->isCrouching(), c.crouchingAfter) << "and it stays that way";
    }
}

TEST(PlayerInt, AButtonEdgeInAFrameWithSeveralStepsIsSeenOnce) {
    // Frames of 60 ms: three physics steps each. A crouch tap and a release a frame later: crouch, then up.
    FpWorld w({0, 0, 0}, {}, {}, 0.06f);
    w.h.Step(3);
    w.h.input().TapButton("Crouch");
    w.h.Step(1);
    EXPECT_TRUE(w.rig.character->isCrouching());
    w.h.Step(1);
    EXPECT_FALSE(w.rig.character->isCrouching());
}

TEST(PlayerInt, TheSameMouseMotionTurnsTheViewAsFarAtAnyFrameRate) {
    // A hand movement of 0.2 s reported frame by frame as the motion of that frame: 60 degrees across and 20
    // down in all. At 5 ms frames three frames in four hold no physics step; at 40 ms each holds two.
    constexpr float kSeconds = 0.2f, kAcross = 60.0f, kDown = 20.0f;
    for (float frame : {0.005f, 0.01f, 1.0f / 60.0f, 0.04f}) {
        SCOPED_TRACE("frames of " + std::to_string(frame) + " s");
        FpWorld w({0, 0, 0}, {}, {}, frame);
        w.h.StepSeconds(0.5);  // past the first camera update
        const int frames = static_cast<int>(std::lround(kSeconds / frame));
        for (int i = 0; i < frames; ++i) {
            w.h.input().SetAxis("Mouse X", kAcross / static_cast<float>(frames));
            w.h.input().SetAxis("Mouse Y", kDown / static_cast<float>(frames));
            w.h.Step();
        }
        w.h.input().ClearAxes();
        w.h.StepSeconds(0.2);
        const Vector3 d = w.rig.orbitCamera->PlanarDirection;
        EXPECT_NEAR(glm::degrees(std::atan2(d.x, d.z)), kAcross, 1e-3f);
        EXPECT_NEAR(w.rig.orbitCamera->targetVerticalAngle(), -kDown, 1e-3f);
    }
}

TEST(PlayerInt, MouseMotionWhilePausedDoesNotTurnTheViewAfterwards) {
    FpWorld w({0, 0, 0}, {}, {}, 0.005f);
    w.h.StepSeconds(0.5);
    Time::SetTimeScale(0.0f);
    w.h.Step();  // the time scale applies from the next frame
    w.h.input().SetAxis("Mouse X", 30.0f);
    w.h.Step(3);
    w.h.input().ClearAxes();
    Time::SetTimeScale(1.0f);
    w.h.StepSeconds(0.2);
    const Vector3 d = w.rig.orbitCamera->PlanarDirection;
    EXPECT_NEAR(glm::degrees(std::atan2(d.x, d.z)), 0.0f, 1e-3f);
}

TEST(PlayerInt, ForwardStillMovesTheCharacterWithTheCameraLookingStraightDownOrUp) {
    for (float lookY : {-90.0f, 90.0f}) {
        SCOPED_TRACE(lookY < 0 ? "looking straight down" : "looking straight up");
        FpWorld w({0, 0, 0});
        w.Steps(5);
        w.h.input().SetAxis("Mouse Y", lookY * 2);  // past the limit: clamped at ±90
        w.Steps(1);
        w.h.input().SetAxis("Mouse Y", 0.0f);
        EXPECT_NEAR(std::fabs(w.rig.orbitCamera->targetVerticalAngle()), 90.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(glm::dot(w.rig.orbitCamera->transform()->forward(), Vec::up)), 1.0f, 1e-4f);
        w.h.input().SetAxis("Joystick Move Y", 1.0f);
        w.Steps(50);
        EXPECT_NEAR(w.motor().Velocity().z, 10.0f, 0.1f) << "along the heading the camera had";
        EXPECT_NEAR(glm::dot(w.rig.character->transform()->forward(), Vec::forward), 1.0f, 1e-3f);
    }
}

TEST(PlayerInt, TheFirstCameraUpdateTogglesTheZoomOnce) {
    struct Case {
        float initial;
        float afterFirstUpdate;
    };
    // The camera starts at its default distance (6): the first update goes to first person. From 0 it goes
    // out to the default distance; any other value goes to 0.
    for (Case c : {Case{6.0f, 0.0f}, Case{0.0f, 6.0f}, Case{3.5f, 0.0f}}) {
        SCOPED_TRACE("starting at " + std::to_string(c.initial));
        FpWorld w({0, 0, 0});
        w.rig.orbitCamera->TargetDistance = c.initial;
        EXPECT_TRUE(w.rig.input->isFirstPerson);
        w.Steps(1);
        EXPECT_FALSE(w.rig.input->isFirstPerson);
        EXPECT_FLOAT_EQ(w.rig.orbitCamera->TargetDistance, c.afterFirstUpdate);
        w.Steps(100);
        EXPECT_FLOAT_EQ(w.rig.orbitCamera->TargetDistance, c.afterFirstUpdate) << "only the first update toggles";
        EXPECT_NEAR(w.rig.orbitCamera->currentDistance(), c.afterFirstUpdate, 0.01f);
    }
}

TEST(PlayerInt, TheCameraFollowsTheEyePointAndLooksPastTheOwnBody) {
    FpWorld w({0, 0, 0});
    w.Steps(100);
    Transform* eye = w.rig.character->CameraFollowPoint.get();
    EXPECT_EQ(w.rig.orbitCamera->FollowTransform.get(), eye);
    EXPECT_NEAR(glm::length(w.rig.orbitCamera->transform()->position() - eye->position()), 0.0f, 0.01f)
        << "first person: the camera sits at the eye";
    auto& ignored = w.rig.orbitCamera->IgnoredColliders;
    EXPECT_TRUE(std::any_of(ignored.begin(), ignored.end(),
                            [&](const Ref<Collider>& c) { return c.get() == w.rig.motor->Capsule.get(); }));

    // Zoomed out behind the character, its own capsule does not pull the camera in.
    w.h.input().SetAxis("Mouse ScrollWheel", -1.0f);  // zoom out: positive zoom input
    w.Steps(1);
    w.h.input().SetAxis("Mouse ScrollWheel", 0.0f);
    w.Steps(100);
    EXPECT_NEAR(w.rig.orbitCamera->currentDistance(), 5.0f, 0.01f);
    EXPECT_FALSE(w.rig.orbitCamera->distanceIsObstructed());
}

TEST(PlayerInt, MapsTheJoystickAndJumpOntoTheController) {
    FpWorld w({0, 0, 0});
    w.Steps(5);
    w.h.input().SetAxis("Joystick Move X", 0.5f);
    w.Steps(1);
    EXPECT_NEAR(w.rig.character->moveInputVector().x, 0.5f, 1e-5f);
    EXPECT_NEAR(w.rig.character->moveInputVector().z, 0.0f, 1e-5f);
    w.h.input().SetAxis("Joystick Move X", 3.0f);
    w.h.input().SetAxis("Joystick Move Y", 4.0f);
    w.Steps(1);
    EXPECT_NEAR(glm::length(w.rig.character->moveInputVector()), 1.0f, 1e-5f) << "clamped to length 1";
    w.h.input().HoldButton("Jump", true);
    w.Steps(1);
    EXPECT_TRUE(w.rig.character->jumpConsumed());
    EXPECT_GT(w.motor().Velocity().y, 5.0f);
}
