// The kinematic capsule motor against boxes: standing, walking, sliding along walls, climbing steps,
// slopes it may and may not stand on, forced un-grounding, capsule resizing and overlap tests, and the
// trigger volumes its kinematic body sets off.
#include <gtest/gtest.h>

#include <vector>

#include "platform/character/KinematicCharacterSystem.h"
#include "platform/physics/Physics.h"
#include "tests/platform/character/MotorTestKit.h"

using namespace engine;
using namespace motortest;
using testsupport::SceneHarness;

namespace {

// The motor keeps this distance from what it stands on, so a character at rest on the floor has y
// = kGap, not 0.
constexpr float kGap = KinematicCharacterMotor::CollisionOffset;

// A scene with a floor, optional scenery and one character. The harness runs at 0.02 s a frame, so
// StepSeconds(0.02) in the tests is a single frame.
struct MotorWorld {
    SceneHarness h{0.02f};
    Character c;

    // The scenery callback runs inside the same build, after the floor and before the character,
    // so the obstacles are in place before the motor takes its first step.
    template <class F>
    explicit MotorWorld(const Vector3& spawn, F&& scenery) {
        h.Build([&] {
            Floor();
            scenery();
            c = SpawnCharacter(spawn);
        });
    }
    explicit MotorWorld(const Vector3& spawn) : MotorWorld(spawn, [] {}) {}
    Vector3 position() const { return c.motor->transform()->position(); }
};

// Counts the events of the trigger volume it sits on, whichever collider caused them.
class TriggerCounter : public Component {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

}  // namespace

TEST(KinematicCharacterMotor, FallsOntoTheFloorAndStandsStill) {
    MotorWorld w({0, 1.0f, 0});
    // Falling one metre at 30 m/s² takes about 0.26 s, so most of this second is spent standing.
    w.h.StepSeconds(1.0);
    EXPECT_TRUE(w.c.motor->GroundingStatus.IsStableOnGround);
    EXPECT_NEAR(w.position().y, kGap, 2e-3f);
    EXPECT_NEAR(w.position().x, 0.0f, 1e-4f);
    const Vector3 rest = w.position();
    w.h.StepSeconds(1.0);
    EXPECT_NEAR(glm::length(w.position() - rest), 0.0f, 1e-4f) << "no creep while standing";
    EXPECT_NE(w.c.motor->GetComponent<Rigidbody>(), nullptr);
    // Being kinematic, the body is not moved by forces or gravity; the motor alone decides where
    // it goes.
    EXPECT_TRUE(w.c.motor->GetComponent<Rigidbody>()->isKinematic);
}

TEST(KinematicCharacterMotor, WalksOnTheFloorAtItsVelocity) {
    MotorWorld w({0, 0.0f, 0});
    // Lets the character settle on the floor, so that the distance is measured from a grounded
    // start.
    w.h.StepSeconds(0.2);
    const Vector3 start = w.position();
    w.c.controller->wanted = {0, 0, 5};
    w.h.StepSeconds(1.0);
    // 5 m/s for one second, less what is lost while getting up to speed.
    EXPECT_NEAR(w.position().z - start.z, 5.0f, 0.15f);
    EXPECT_NEAR(w.position().y, kGap, 2e-3f);
    EXPECT_TRUE(w.c.motor->GroundingStatus.IsStableOnGround);
}

TEST(KinematicCharacterMotor, WalkingIntoAWallSlidesAlongIt) {
    // Wall face at z = 3; walking diagonally into it keeps the sideways part of the motion.
    MotorWorld w({0, 0, 0}, [] { Block("wall", {0, 1.5f, 3.5f}, {40, 3, 1}); });
    w.h.StepSeconds(0.2);
    w.c.controller->wanted = {3, 0, 5};
    w.h.StepSeconds(2.0);
    const Vector3 p = w.position();
    // The wall's face at 3.0 less the capsule's radius of 0.5 puts the centre at 2.5 at most.
    EXPECT_LE(p.z, 3.0f - 0.5f + 1e-3f) << "the capsule stays out of the wall";
    EXPECT_GT(p.z, 3.0f - 0.5f - 0.05f) << "it pressed up against the wall";
    // 3 m/s sideways for 2 s would be 6 m on open floor, so little may be lost to the wall.
    EXPECT_GT(p.x, 5.0f) << "it slid along the wall";
    EXPECT_NEAR(p.y, kGap, 2e-3f) << "sliding neither lifts nor sinks it";

    // Straight into the wall: it stops there and does not climb it.
    w.c.controller->wanted = {0, 0, 5};
    const float x = w.position().x;
    w.h.StepSeconds(1.0);
    // Nothing pushes sideways any more, so the character must not drift along the wall either.
    EXPECT_NEAR(w.position().x, x, 1e-3f);
    EXPECT_LE(w.position().z, 2.5f + 1e-3f);
    EXPECT_NEAR(w.position().y, kGap, 2e-3f);
}

TEST(KinematicCharacterMotor, StopsInAConcaveCorner) {
    // Both faces are at 3. Sliding along one wall leads into the other, so the motion has to end
    // where the two meet, at 2.5 on both axes.
    MotorWorld w({0, 0, 0}, [] {
        Block("north", {0, 1.5f, 3.5f}, {40, 3, 1});
        Block("east", {3.5f, 1.5f, 0}, {1, 3, 40});
    });
    w.h.StepSeconds(0.2);
    w.c.controller->wanted = {4, 0, 4};
    w.h.StepSeconds(2.0);
    EXPECT_NEAR(w.position().x, 2.5f, 0.02f);
    EXPECT_NEAR(w.position().z, 2.5f, 0.02f);
    EXPECT_NEAR(w.position().y, kGap, 2e-3f);
}

TEST(KinematicCharacterMotor, ClimbsStepsLowerThanTheStepHeightOnly) {
    struct Case {
        float height;
        bool climbed;
    };
    // MaxStepHeight is 0.5 by default; 0.2 is taken like a slope by the rounded bottom, 0.45 needs the step
    // climb, 0.6 and 1.0 are walls.
    for (Case c : {Case{0.2f, true}, Case{0.45f, true}, Case{0.6f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE("step " + std::to_string(c.height));
        // The block reaches from z = 3 to z = 9 with its top at the case's height. At 4 m/s for 2
        // s a climber gets to about 8 and is still on top when it is checked.
        MotorWorld w({0, 0, 0}, [&] { Block("step", {0, c.height / 2, 6}, {10, c.height, 6}); });
        w.h.StepSeconds(0.2);
        w.c.controller->wanted = {0, 0, 4};
        w.h.StepSeconds(2.0);
        if (c.climbed) {
            EXPECT_GT(w.position().z, 4.0f);
            EXPECT_NEAR(w.position().y, c.height + kGap, 5e-3f);
            EXPECT_TRUE(w.c.motor->GroundingStatus.IsStableOnGround);
        } else {
            // A step that is too high acts as a wall: the centre stops one radius short of its
            // face.
            EXPECT_LE(w.position().z, 2.5f + 1e-3f);
            EXPECT_NEAR(w.position().y, kGap, 5e-3f);
        }
    }
}

TEST(KinematicCharacterMotor, AStepUnderALowCeilingIsNotClimbed) {
    // The step itself is low enough, but there is no headroom above it for the capsule.
    MotorWorld w({0, 0, 0}, [] {
        // The top is at 0.4, below the default MaxStepHeight of 0.5, so without the ceiling this
        // step would be climbed.
        Block("step", {0, 0.2f, 6}, {10, 0.4f, 6});
        // Underside at 2.05, reaching back over the character: too low to rise even onto the step's edge.
        Block("ceiling", {0, 2.05f + 0.5f, 4.75f}, {10, 1, 8.5f});
    });
    w.h.StepSeconds(0.2);
    w.c.controller->wanted = {0, 0, 4};
    w.h.StepSeconds(2.0);
    EXPECT_LE(w.position().z, 3.0f);
    EXPECT_NEAR(w.position().y, kGap, 5e-3f);
}

TEST(KinematicCharacterMotor, StandsOnGentleSlopesAndSlidesOffSteepOnes) {
    struct Case {
        float degrees;
        bool stable;
    };
    for (Case c : {Case{30.0f, true}, Case{70.0f, false}}) {
        SCOPED_TRACE("slope " + std::to_string(c.degrees));
        // A wide slab tilted about X, its top surface passing through (0, 4, 0).
        const float rad = c.degrees * Mathf::Deg2Rad;
        // The direction straight out of the slab's top. For 30 degrees it is (0, 0.866, -0.5), so
        // the surface rises towards positive z.
        const Vector3 normal(0, std::cos(rad), -std::sin(rad));
        MotorWorld w({0, 4.3f, 0}, [&] {
            // The block is placed by its centre, so it is moved back along the normal by half its
            // thickness of 1 to bring the top face to (0, 4, 0).
            Block("slope", Vector3(0, 4, 0) - normal * 0.5f, {10, 1, 30}, {-c.degrees, 0, 0});
        });
        bool slid = false;
        // Looked at frame by frame, because touching the steep slope is a passing state: by the
        // end the character has left it for the floor, where it is stable again.
        for (int i = 0; i < 50; ++i) {
            w.h.StepSeconds(0.02);
            const auto& g = w.c.motor->GroundingStatus;
            if (g.FoundAnyGround && !g.IsStableOnGround) slid = true;
        }
        EXPECT_EQ(slid, !c.stable);
        if (c.stable) {
            EXPECT_TRUE(w.c.motor->GroundingStatus.IsStableOnGround);
            // Two unit vectors have a dot product of 1 when they point the same way, so the motor
            // must report the slab's own normal.
            EXPECT_NEAR(glm::dot(w.c.motor->GroundingStatus.GroundNormal, normal), 1.0f, 1e-3f);
            const Vector3 p1 = w.position();
            w.h.StepSeconds(0.5);
            EXPECT_NEAR(glm::length(w.position() - p1), 0.0f, 1e-3f) << "standing on a walkable slope holds";
        } else {
            EXPECT_LT(w.position().y, 1.0f) << "it slid down the steep one";
        }
    }
}

TEST(KinematicCharacterMotor, ForcedUngroundingLetsAJumpLeaveTheGround) {
    MotorWorld w({0, 0, 0});
    w.h.StepSeconds(0.2);
    ASSERT_TRUE(w.c.motor->GroundingStatus.IsStableOnGround);
    w.c.controller->jumpVelocity = {0, 8, 0};
    // The jump is taken up in this one frame; the 0.1 s after it shows that the ground is not
    // found again straight away.
    w.h.StepSeconds(0.02);
    w.h.StepSeconds(0.1);
    EXPECT_FALSE(w.c.motor->GroundingStatus.FoundAnyGround);
    // At 8 m/s against 30 m/s² the character is about 0.65 m up after 0.1 s. Had the motor held on
    // to the floor, it would still be near kGap.
    EXPECT_GT(w.position().y, 0.3f);
    // Up at 8 m/s under 30 m/s²: about half a second in the air.
    w.h.StepSeconds(1.0);
    EXPECT_TRUE(w.c.motor->GroundingStatus.IsStableOnGround);
    EXPECT_NEAR(w.position().y, kGap, 2e-3f);
}

TEST(KinematicCharacterMotor, WalksDownALowStepAndFallsOffAHighLedge) {
    struct Case {
        float height;
        bool snapped;
    };
    // A drop of 0.3 is within reach of the ground snapping, so contact must hold in every frame. A
    // drop of 2 is not, so the character has to fall.
    for (Case c : {Case{0.3f, true}, Case{2.0f, false}}) {
        SCOPED_TRACE("ledge " + std::to_string(c.height));
        // Standing on a platform whose edge is at z = 2.
        MotorWorld w({0, c.height, 0}, [&] { Block("platform", {0, c.height / 2, -3}, {10, c.height, 10}); });
        w.h.StepSeconds(0.2);
        ASSERT_TRUE(w.c.motor->GroundingStatus.IsStableOnGround);
        w.c.controller->wanted = {0, 0, 4};
        bool leftGround = false;
        // 75 frames are 1.5 s, or about 6 m at 4 m/s, well past the edge. Each frame is checked
        // because both cases end on the floor, and only the way there tells them apart.
        for (int i = 0; i < 75; ++i) {
            w.h.StepSeconds(0.02);
            if (!w.c.motor->GroundingStatus.FoundAnyGround) leftGround = true;
        }
        EXPECT_EQ(leftGround, !c.snapped);
        EXPECT_NEAR(w.position().y, kGap, 5e-3f);
        EXPECT_GT(w.position().z, 4.0f);
    }
}

TEST(KinematicCharacterMotor, CapsuleResizingAndOverlapTests) {
    MotorWorld w({0, 0, 0}, [] { Block("ceiling", {0, 1.5f + 0.5f, 0}, {4, 1, 4}); });  // underside at 1.5
    // Spawned standing into the ceiling: overlap recovery pushes it out, so shrink first.
    w.c.motor->SetCapsuleDimensions(0.5f, 1.0f, 0.5f);
    w.h.StepSeconds(0.2);
    EXPECT_NEAR(w.position().y, kGap, 2e-3f);
    EXPECT_FLOAT_EQ(w.c.motor->Capsule->height, 1.0f);
    // The arguments are radius, height and the height of the centre. A centre at half the height
    // keeps the bottom of the capsule at the object's origin.
    EXPECT_EQ(w.c.motor->Capsule->center, Vector3(0, 0.5f, 0));

    Collider* found[4];
    const Vector3 p = w.c.motor->TransientPosition();
    const Quaternion r = w.c.motor->TransientRotation();
    EXPECT_EQ(w.c.motor->CharacterOverlap(p, r, found, w.c.motor->CollidableLayers()), 0)
        << "its own capsule and the floor a gap below do not count";
    // The full height reaches up to 2.0, past the underside at 1.5. No frame is stepped before the
    // query, so the motor cannot push itself out first.
    w.c.motor->SetCapsuleDimensions(0.5f, 2.0f, 1.0f);
    ASSERT_EQ(w.c.motor->CharacterOverlap(p, r, found, w.c.motor->CollidableLayers()), 1);
    EXPECT_EQ(found[0]->gameObject()->name, "ceiling");
    // The ceiling ends at x = 2, so a capsule asked about 5 m to the side is clear of it. The
    // query uses the position passed in, not the one the motor has.
    EXPECT_EQ(w.c.motor->CharacterOverlap(p + Vector3(5, 0, 0), r, found, w.c.motor->CollidableLayers()), 0);
    // Layers left out of the mask are not reported.
    const int ceilingLayer = found[0]->gameObject()->layer;
    // The mask has one bit for each layer; this one has every bit set but the ceiling's.
    EXPECT_EQ(w.c.motor->CharacterOverlap(p, r, found, ~(1 << ceilingLayer)), 0);
}

TEST(KinematicCharacterMotor, RecoversFromStartingInsideAnObstacle) {
    // At x = 0 the capsule reaches to 0.5, so it starts 0.4 deep inside the crate.
    MotorWorld w({0, 0, 0}, [] { Block("crate", {0.6f, 0.5f, 0}, {1, 1, 1}); });  // face at x = 0.1
    w.h.StepSeconds(0.2);
    // The way out is sideways, to x = -0.4 or beyond, and not up onto the crate's top at y = 1.
    EXPECT_LE(w.position().x, 0.1f - 0.5f + 1e-3f);
    EXPECT_NEAR(w.position().y, kGap, 5e-3f);
}

TEST(KinematicCharacterMotor, ItsKinematicBodySetsOffTriggerVolumes) {
    TriggerCounter* gate = nullptr;
    MotorWorld w({0, 0, 0}, [&] {
        // Made a trigger inside the build, before any frame runs, so it is never solid to the
        // motor.
        BoxCollider* volume = Block("gate", {0, 1, 5}, {4, 2, 1});
        volume->isTrigger = true;
        gate = volume->gameObject()->AddComponent<TriggerCounter>();
    });
    w.h.StepSeconds(0.2);
    w.c.controller->wanted = {0, 0, 5};
    w.h.StepSeconds(2.0);
    EXPECT_GT(w.position().z, 7.0f) << "triggers do not block";
    // The capsule needs some 0.4 s, about 20 frames, to pass through the volume, yet each event
    // may come just once.
    EXPECT_EQ(gate->enters, 1);
    EXPECT_EQ(gate->exits, 1);
}

TEST(KinematicCharacterMotor, WithoutAControllerOrWhenDisabledItDoesNotMove) {
    MotorWorld w({0, 1.0f, 0});
    // Cleared before the first step, so the character hangs at its spawn height instead of
    // falling.
    w.c.motor->CharacterController = nullptr;
    w.h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(w.position().y, 1.0f);
    // The controller is back before the motor is disabled, so what holds the character still now
    // is the disabled state alone.
    w.c.motor->CharacterController = w.c.controller;
    w.c.motor->SetEnabled(false);
    w.h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(w.position().y, 1.0f);
    // A disabled motor leaves the system's list. Enabling it below puts it back, and the fall that
    // was held up takes place.
    EXPECT_EQ(KinematicCharacterSystem::Get().motorCount(), 0);
    w.c.motor->SetEnabled(true);
    w.h.StepSeconds(1.0);
    EXPECT_NEAR(w.position().y, kGap, 2e-3f);
}
