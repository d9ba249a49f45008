// The first-person head bob: the camera swings while the character walks on the ground, rests at its
// recorded height while it stands, and dips on landing.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/world/CameraBob.h"
#include "platform/render/Camera.h"
#include "tests/game/world/FpCharacterControllerTestKit.h"

using namespace engine;
using namespace fptest;

TEST(CameraBob, SwingsWhileWalkingAndRestsWhileStanding) {
    // The stride setting is changed in the set-up callback, before any step runs, so the whole
    // walk uses the one interval.
    FpWorld w({0, 0, 0}, {}, [](FirstPersonRig& rig) { rig.cameraBob->StrideInterval = 2.0f; });
    Transform* cam = w.rig.camera->transform();
    w.Steps(40);  // past the dip of first touching the floor
    EXPECT_EQ(cam->localPosition(), Vector3(0)) << "standing: the recorded place";

    w.h.input().SetAxis("Joystick Move Y", 1.0f);
    // The extremes start at 0, the rest position, and are sampled after every step so that both
    // sides of the swing are caught. Sideways the absolute value is kept, so a swing to either
    // side counts.
    float lowest = 0, highest = 0, widest = 0;
    for (int i = 0; i < 100; ++i) {
        w.Steps(1);
        lowest = std::min(lowest, cam->localPosition().y);
        highest = std::max(highest, cam->localPosition().y);
        widest = std::max(widest, std::fabs(cam->localPosition().x));
    }
    const auto& bob = w.rig.cameraBob->motionBob;
    EXPECT_NEAR(highest, bob.VerticalBobRange, 0.02f);
    EXPECT_NEAR(lowest, -bob.VerticalBobRange, 0.02f);
    // Samples fall at step boundaries and can miss the outermost point, so 80% of the range is
    // enough here.
    EXPECT_GT(widest, bob.HorizontalBobRange * 0.8f);

    w.h.input().SetAxis("Joystick Move Y", 0.0f);
    w.Steps(100);
    EXPECT_FLOAT_EQ(cam->localPosition().y, 0.0f) << "back at the recorded height";
}

TEST(CameraBob, DipsOnLandingAndComesBackUp) {
    FpWorld w({0, 2.0f, 0});
    Transform* cam = w.rig.camera->transform();
    // After three steps it is still falling from 2 m. Without this check the wait below could end
    // at once and no landing would be measured.
    w.Steps(3);
    ASSERT_FALSE(w.rig.character->Grounded);
    ASSERT_TRUE(w.h.StepUntil([&] { return w.rig.character->Grounded; }, 2.0));
    float lowest = 0;
    for (int i = 0; i < 30; ++i) {
        w.Steps(1);
        lowest = std::min(lowest, cam->localPosition().y);
    }
    const auto& dip = w.rig.cameraBob->jumpAndLandingBob;
    EXPECT_LT(lowest, -dip.BobAmount * 0.7f);
    // The dip must pass 70% of its amount yet not exceed it; 1e-5 only absorbs rounding.
    EXPECT_GE(lowest, -dip.BobAmount - 1e-5f);
    EXPECT_FLOAT_EQ(cam->localPosition().y, 0.0f);
}
