// The first-person controller on its motor, driven through the player's named inputs: walking relative to
// the camera, turning, crouching and standing up, the jump grace times and the footsteps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/gdk/SaveData.h"
#include "platform/audio/AudioClip.h"
#include "tests/game/world/FpCharacterControllerTestKit.h"

using namespace engine;
using namespace fptest;
using OrvikInteractive::RozoVuvOze::SaveData;

namespace {

// 480 samples at 48000 a second make a 10 ms clip. The footstep tests tell clips apart by pointer,
// so the constant sample value does not matter.
AudioClipPtr Clip(const char* name) {
    return AudioClip::Create(name, std::vector<float>(480, 0.1f), 1, 48000);
}

}  // namespace

TEST(FpCharacterController, WalksAtItsMoveSpeedWhereTheCameraLooksAndTurnsThatWay) {
    FpWorld w({0, 0, 0});
    // Lets the character settle on the floor before any input, so the speeds measured below are
    // those of grounded walking.
    w.Steps(10);
    w.h.input().SetAxis("Joystick Move Y", 1.0f);
    w.Steps(50);
    const Vector3 v = w.motor().Velocity();
    EXPECT_NEAR(v.z, 10.0f, 0.1f) << "MaxStableMoveSpeed, reached with the movement sharpness";
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);

    // Turn the camera a quarter to the right: forward now runs along +X and the body turns to face it.
    w.h.input().SetAxis("Mouse X", 90.0f);
    // The axis stands for the mouse motion of one frame, so it is set for a single step and then
    // zeroed. Left at 90 it would turn the camera another quarter in the next step.
    w.Steps(1);
    w.h.input().SetAxis("Mouse X", 0.0f);
    w.Steps(50);
    EXPECT_NEAR(w.motor().Velocity().x, 10.0f, 0.1f);
    EXPECT_NEAR(w.motor().Velocity().z, 0.0f, 0.1f);
    EXPECT_NEAR(glm::dot(w.rig.character->transform()->forward(), Vec::right), 1.0f, 1e-3f);

    // Strafing and diagonal input is clamped to full speed.
    w.h.input().SetAxis("Joystick Move X", 1.0f);
    // Forward is still held from above, so the stick is at (1, 1) with length about 1.41.
    // Unclamped that would ask for about 14.1 m/s instead of 10.
    w.Steps(50);
    EXPECT_NEAR(glm::length(w.motor().Velocity()), 10.0f, 0.1f);

    w.h.input().ClearAxes();
    w.Steps(50);
    // Speed approaches its target gradually, so the check allows a small remainder after one
    // second instead of asking for exactly zero.
    EXPECT_LT(glm::length(w.motor().Velocity()), 0.05f) << "it stops when the stick is let go";
}

TEST(FpCharacterController, TowardsMovementTurnsTheBodyToItsHeading) {
    FpWorld w({0, 0, 0}, {},
              [](FirstPersonRig& rig) { rig.character->OrientationMethod = OrientationMethod::TowardsMovement; });
    w.Steps(5);
    // The camera keeps looking along +Z while the character strafes left. A body that faced the
    // camera's way would stay on +Z, so ending up on -X shows that the heading drives the turn.
    w.h.input().SetAxis("Joystick Move X", -1.0f);
    w.Steps(60);
    EXPECT_NEAR(glm::dot(w.rig.character->transform()->forward(), Vec::left), 1.0f, 1e-3f);
}

TEST(FpCharacterController, StandingUpUnderALowCeilingStaysCrouchedAndRetriesUntilThereIsRoom) {
    // A low roof over z 2..6 with its underside at 1.5: room for the crouched capsule (1) but not the standing one (2).
    FpWorld w({0, 0, 0}, [] { Block("roof", {0, 2.0f, 4}, {10, 1, 4}); });
    w.Steps(5);
    w.h.input().HoldButton("Crouch", true);
    w.Steps(1);
    ASSERT_TRUE(w.rig.character->isCrouching());
    EXPECT_FLOAT_EQ(w.motor().CapsuleHeight, 1.0f);
    // Half the crouched height: the capsule's centre sits at 0.5 and its bottom stays at 0.5 - 1 /
    // 2 = 0, so crouching lowers the head and leaves the feet in place.
    EXPECT_FLOAT_EQ(w.motor().CapsuleYOffset, 0.5f);
    EXPECT_EQ(w.rig.meshRoot->localScale(), Vector3(1, 0.5f, 1));

    // Walk in under the roof and let go of the crouch there.
    w.h.input().SetAxis("Joystick Move Y", 0.5f);
    // Half stick gives about 5 m/s, so one second from z 0 ends a little short of z 5, under the
    // roof.
    w.Steps(50);
    w.h.input().SetAxis("Joystick Move Y", 0.0f);
    w.Steps(10);
    // Both bounds keep the centre 0.6 m inside the roof's edges at z 2 and 6, so the blocked
    // stand-up below is not decided by an edge.
    ASSERT_GT(w.position().z, 2.6f);
    ASSERT_LT(w.position().z, 5.4f);
    w.h.input().HoldButton("Crouch", false);
    w.Steps(20);
    // The two flags part here: shouldBeCrouching follows the released button, while isCrouching
    // keeps the actual state until standing succeeds.
    EXPECT_FALSE(w.rig.character->shouldBeCrouching());
    EXPECT_TRUE(w.rig.character->isCrouching()) << "no room to stand";
    EXPECT_FLOAT_EQ(w.motor().CapsuleHeight, 1.0f);
    EXPECT_EQ(w.rig.meshRoot->localScale(), Vector3(1, 0.5f, 1));
    EXPECT_NEAR(w.position().y, KinematicCharacterMotor::CollisionOffset, 2e-3f) << "not pushed into the floor";

    // Walking out from under it, it stands up by itself.
    w.h.input().SetAxis("Joystick Move Y", 1.0f);
    // Crouch is not touched again, so the change of state has to come from the retry, once the
    // capsule is clear of the edge at z 6.
    w.Steps(60);
    EXPECT_GT(w.position().z, 6.5f);
    EXPECT_FALSE(w.rig.character->isCrouching());
    EXPECT_FLOAT_EQ(w.motor().CapsuleHeight, 2.0f);
    EXPECT_EQ(w.rig.meshRoot->localScale(), Vector3(1, 1, 1));
}

TEST(FpCharacterController, CrouchingAndStandingInTheOpen) {
    FpWorld w({0, 0, 0});
    w.Steps(5);
    w.h.input().TapButton("Crouch");  // pressed in one step, released in the next
    w.Steps(1);
    EXPECT_TRUE(w.rig.character->isCrouching());
    w.Steps(1);
    EXPECT_FALSE(w.rig.character->isCrouching()) << "room to stand: up again at the release";
    EXPECT_FLOAT_EQ(w.motor().CapsuleHeight, 2.0f);
}

TEST(FpCharacterController, JumpsFromTheGroundOnceWhileJumpIsHeld) {
    FpWorld w({0, 0, 0});
    w.Steps(5);
    w.h.input().HoldButton("Jump", true);
    int takeOffs = 0;
    float previousVy = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < 30; ++i) {  // 0.6 s: one full jump at 10 m/s under 30 m/s² lasts about 0.67 s
        w.Steps(1);
        const float vy = w.motor().Velocity().y;
        // Counts upward crossings of 5 m/s. The way back down through 5 is not counted, and the
        // loop ends before the landing, so a second count would mean a jump in mid-air.
        if (vy > 5.0f && previousVy < 5.0f) ++takeOffs;
        previousVy = vy;
        highest = std::max(highest, w.position().y);
    }
    EXPECT_EQ(takeOffs, 1) << "a held button does not jump again in the air";
    // Height of a throw, v² / 2g = 100 / 60, about 1.67 m. The tolerance takes up drag and the
    // fixed steps.
    EXPECT_NEAR(highest, 10.0f * 10.0f / (2 * 30.0f), 0.15f);
}

TEST(FpCharacterController, JumpGraceTimes) {
    struct Case {
        const char* name;
        float preGrace, postGrace;
        bool walkOffLedge;  // else: falling onto the floor from above
        bool jumps;
    };
    const Case cases[] = {
        {"jump 0.1 s after leaving a ledge, no grace", 0.0f, 0.0f, true, false},
        {"jump 0.1 s after leaving a ledge, 0.2 s grace", 0.0f, 0.2f, true, true},
        {"jump shortly before landing, no grace", 0.0f, 0.0f, false, false},
        {"jump shortly before landing, 0.3 s grace", 0.3f, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 3 m high platform whose edge is at z = 1; or a drop from 3 m onto the floor.
        FpWorld w(
            {0, 3.0f, c.walkOffLedge ? 0.0f : 10.0f},
            [&] {
                // The box spans z -9 to 1 with its top at y 3, so the spawn at z 0 stands 1 m from
                // the edge. The falling cases have just the floor below them.
                if (c.walkOffLedge) Block("platform", {0, 1.5f, -4}, {10, 3, 10});
            },
            [&](FirstPersonRig& rig) {
                rig.character->JumpPreGroundingGraceTime = c.preGrace;
                rig.character->JumpPostGroundingGraceTime = c.postGrace;
            });
        if (c.walkOffLedge) {
            w.Steps(5);
            ASSERT_TRUE(w.motor().GroundingStatus.IsStableOnGround);
            w.h.input().SetAxis("Joystick Move Y", 0.5f);
            ASSERT_TRUE(w.h.StepUntil([&] { return !w.motor().GroundingStatus.FoundAnyGround; }, 2.0));
            w.h.input().SetAxis("Joystick Move Y", 0.0f);
            // Five steps of 0.02 s are the 0.1 s in the case names: inside the 0.2 s grace, and
            // too short to fall the 3 m to the floor.
            w.Steps(5);
        } else {
            // After falling 2.3 m the speed is near 11.7 m/s, about 0.23 m a step. The wait
            // therefore ends still airborne, with landing some 0.06 s away, well within the 0.3 s
            // grace.
            ASSERT_TRUE(w.h.StepUntil([&] { return w.position().y < 0.7f; }, 2.0));
            ASSERT_FALSE(w.motor().GroundingStatus.FoundAnyGround);
        }
        w.h.input().TapButton("Jump");
        bool jumped = false;
        // Watches for 0.4 s, long enough for the falling cases to land and use a remembered press.
        // A take-off starts near 10 m/s, so 5 separates it clearly from standing or falling.
        for (int i = 0; i < 20 && !jumped; ++i) {
            w.Steps(1);
            jumped = w.motor().Velocity().y > 5.0f;
        }
        EXPECT_EQ(jumped, c.jumps);
    }
}

TEST(FpCharacterController, FallsWithItsGravityAndDrag) {
    FpWorld w({0, 20.0f, 0});
    w.Steps(25);  // 0.5 s
    // v' = (v + g dt) / (1 + drag dt) per step.
    float v = 0.0f;
    // Repeats the per-step formula instead of using g * t: drag brings the result to about -14.6
    // rather than -15. The fall covers less than 4 m of the 20, so the floor plays no part.
    for (int i = 0; i < 25; ++i) v = (v - 30.0f * 0.02f) / (1.0f + 0.1f * 0.02f);
    EXPECT_NEAR(w.motor().Velocity().y, v, 0.05f);
    EXPECT_FALSE(w.rig.character->Grounded);
}

TEST(FpCharacterController, FootstepsPlayWhatClipsThereAreWithoutRepeatingTheLastOne) {
    struct Case {
        int clips;
    };
    for (Case c : {Case{0}, Case{1}, Case{3}}) {
        SCOPED_TRACE(std::to_string(c.clips) + " clips");
        // The save data is replaced inside the build, before the character wakes, so each case
        // starts with its own instance and a known effects volume.
        FpWorld w({0, 0, 0}, [] {
            SaveData::SetInstance(std::make_shared<SaveData>());
            SaveData::Instance()->SFXVolume = 0.25f;
        });
        for (int i = 0; i < c.clips; ++i)
            w.rig.character->m_FootstepSounds.push_back(Clip(("step" + std::to_string(i)).c_str()));
        w.Steps(5);
        ASSERT_TRUE(w.rig.character->Grounded);
        std::vector<const AudioClip*> played;
        for (int i = 0; i < 8; ++i) {
            w.rig.character->PlayFootStepAudio();
            // The source's clip stays null when nothing was played, which is how the case without
            // clips ends up with an empty list.
            if (w.rig.footsteps->clip) played.push_back(w.rig.footsteps->clip.get());
        }
        if (c.clips == 0) {
            EXPECT_TRUE(played.empty());
            continue;
        }
        ASSERT_EQ(played.size(), 8u);
        EXPECT_FLOAT_EQ(w.rig.footsteps->volume, 0.25f) << "the saved effects volume";
        EXPECT_EQ(w.rig.character->m_FootstepSounds[0].get(), played.back()) << "the last one waits at index 0";
        // A single clip has to repeat, so the comparison of neighbours makes sense from two clips
        // on.
        if (c.clips == 1) continue;
        for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "at " << i;
    }
}

TEST(FpCharacterController, WalkingStepsAFootstepEveryStepInterval) {
    FpWorld w({0, 0, 0}, {}, [](FirstPersonRig& rig) {
        rig.character->m_FootstepSounds = {Clip("a"), Clip("b")};
        rig.character->m_StepInterval = 5.0f;
        rig.character->m_IsWalking = true;
    });
    w.Steps(5);
    // Taken after settling and compared exactly below: standing still must add nothing at all to
    // the cycle.
    const float standingCycle = w.rig.character->m_StepCycle;
    w.Steps(20);
    EXPECT_EQ(w.rig.character->m_StepCycle, standingCycle) << "no steps while standing";

    w.h.input().SetAxis("Joystick Move Y", 1.0f);
    w.Steps(50);  // reach 10 m/s
    int footsteps = 0;
    float next = w.rig.character->m_NextStep;
    for (int i = 0; i < 50; ++i) {
        w.Steps(1);
        // A change of m_NextStep marks a footstep. At 20 a second the cycle grows 0.4 per physics
        // step, far below the interval of 5, so two footsteps cannot fall between two looks.
        if (w.rig.character->m_NextStep != next) ++footsteps;
        next = w.rig.character->m_NextStep;
    }
    // Walking at 10 m/s the cycle grows by 20 a second: one footstep per 5, four a second.
    EXPECT_GE(footsteps, 3);
    // One second should hold 20 / 5 = 4 footsteps. The margin of one either way allows for where
    // in the cycle the counting starts.
    EXPECT_LE(footsteps, 5);
    EXPECT_TRUE(w.rig.footsteps->clip != nullptr);
}

TEST(FpCharacterController, WithoutAMotorItIsInert) {
    testsupport::SceneHarness h(0.02f);
    FpCharacterController* c = nullptr;
    h.Build([&] { c = GameObject::Create("body")->AddComponent<FpCharacterController>(); });
    PlayerCharacterInputs inputs;
    inputs.MoveAxisForward = 1.0f;
    inputs.CrouchDown = true;
    // No input component exists in this scene, so the record is handed over directly.
    c->SetInputs(inputs);
    h.Step(10);
    EXPECT_EQ(c->transform()->position(), Vector3(0));
    // The crouch is still recorded without a motor, so the input handling has to get through its
    // crouch branch with no capsule to resize, while the forward input moves nothing.
    EXPECT_TRUE(c->isCrouching());
}
