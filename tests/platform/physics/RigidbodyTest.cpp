// Rigid bodies: force modes, gravity, constraints, drag, kinematic moves that push, teleports through the
// transform, and bodies added to or removed from colliders that already exist.
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using namespace physicstest;
using testsupport::SceneHarness;

// Every case pushes a body of mass 2 once and compares velocity after a single step of 0.02.
// Impulse divides by mass, so 2 gives 1, while VelocityChange takes the 2 as it is. Force is
// scaled by time and divided by mass, 100 / 2 * 0.02 = 1, and Acceleration by time alone, 100 *
// 0.02 = 2.
TEST(Rigidbody, ForceModesAndGravityChangeVelocityAsDocumented) {
    const float dt = 0.02f;
    struct Case {
        const char* label;
        ForceMode mode;
        Vector3 push;
        bool gravity;
        Vector3 expected;  // velocity after one step
    } cases[] = {
        {"impulse on mass 2", ForceMode::Impulse, {0, 0, 2}, false, {0, 0, 1}},
        {"velocity change ignores mass", ForceMode::VelocityChange, {0, 0, 2}, false, {0, 0, 2}},
        {"force over one step", ForceMode::Force, {0, 0, 100}, false, {0, 0, 100 / 2.0f * dt}},
        {"acceleration over one step", ForceMode::Acceleration, {0, 0, 100}, false, {0, 0, 100 * dt}},
        {"gravity alone", ForceMode::Force, {0, 0, 0}, true, {0, -9.81f * dt, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new harness per case, so no velocity or body carries over into the next one.
        SceneHarness h(dt);
        Rigidbody* rb = Body(Sphere("ball", {0, 10, 0}), false, c.gravity);
        rb->mass = 2;
        rb->AddForce(c.push, c.mode);
        h.Step(1);
        Vector3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
        // The step moves the body with the velocity it has just computed: the impulse case ends at
        // 1 * 0.02 = 0.02, where using the old velocity would leave it at 0.
        EXPECT_NEAR(rb->transform()->position().z, c.expected.z * dt, 1e-3f) << "pose written back to the transform";
    }
}

// A push given while the scene is still being built has to be held until the body is registered,
// then applied in the first step. The kinematic body gets the same push, with gravity on as well,
// and must stay exactly where it is.
TEST(Rigidbody, ForcesBeforeRegistrationAreKeptAndKinematicBodiesIgnoreThem) {
    SceneHarness h(0.02f);
    Rigidbody* rb = nullptr;
    Rigidbody* pinned = nullptr;
    h.Build([&] {
        rb = Body(Sphere("early", {0, 0, 0}), false, false);
        rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);  // before Awake/OnEnable
        pinned = Body(Sphere("pinned", {5, 0, 0}), true);
        pinned->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    });
    h.Step(1);
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-4f);
    EXPECT_EQ(pinned->velocity(), Vector3(0));
    EXPECT_EQ(pinned->transform()->position(), Vector3(5, 0, 0));
}

// Both bodies get the same spin and push, so the free one serves as the control for the locked
// one.
TEST(Rigidbody, ConstraintsFreezeTheChosenAxes) {
    SceneHarness h(0.02f);
    Rigidbody* free = Body(Box("free", {0, 0, 0}), false, false);
    Rigidbody* locked = Body(Box("locked", {5, 0, 0}), false, false);
    locked->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX;
    EXPECT_TRUE(locked->freezeRotation());
    for (Rigidbody* rb : {free, locked}) {
        rb->SetAngularVelocity({0, 3, 0});
        rb->AddForce({2, 0, 2}, ForceMode::VelocityChange);
    }
    // Ten steps are 0.2 seconds: a push of 2 travels 0.4 on each open axis, and a spin of 3
    // radians per second turns about 34 degrees, well over the bound of 10.
    h.Step(10);
    EXPECT_GT(Quat::Angle(free->rotation(), Quat::identity()), 10.0f);
    EXPECT_NEAR(free->transform()->position().x, 0.4f, 1e-3f);
    EXPECT_LT(Quat::Angle(locked->transform()->rotation(), Quat::identity()), 1e-2f);
    EXPECT_NEAR(locked->transform()->position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(locked->transform()->position().z, 0.4f, 1e-3f);
    locked->SetFreezeRotation(false);
    EXPECT_FALSE(locked->freezeRotation());
    // Releasing rotation may clear only the rotation flags; the position lock set with them has to
    // survive.
    EXPECT_EQ(locked->constraints, RigidbodyConstraints::FreezePositionX);
}

TEST(Rigidbody, DragShrinksVelocityEachStep) {
    const float dt = 0.02f;
    SceneHarness h(dt);
    Rigidbody* rb = Body(Sphere("ball", {0, 0, 0}), false, false);
    rb->drag = 5.0f;
    rb->SetVelocity({0, 0, 10});
    h.Step(10);
    // Each step divides velocity by 1 + 5 * 0.02 = 1.1, so ten steps leave about 3.86. The
    // tolerance is tight enough to tell this from multiplying by 0.9 each step, which would leave
    // about 3.49.
    EXPECT_NEAR(rb->velocity().z, 10.0f * std::pow(1.0f / (1.0f + 5.0f * dt), 10.0f), 0.05f);
}

TEST(Rigidbody, KinematicMovePushesADynamicBodyAndTransformMovesTeleport) {
    SceneHarness h(0.02f);
    Rigidbody* pusher = nullptr;
    Rigidbody* ball = nullptr;
    h.Build([&] {
        // The box's right face starts at -0.7 and the ball's left side at -0.5, so at 0.05 per
        // step the gap of 0.2 closes in about four steps and the rest of the run is pushing.
        pusher = Body(Box("pusher", {-1.2f, 0, 0}), true);
        pusher->gameObject()->AddComponent<Mover>()->step = {0.05f, 0, 0};  // 2.5 units per second
        ball = Body(Sphere("ball", {0, 0, 0}, 0.5f), false, false);
    });
    h.Step(30);
    EXPECT_GT(ball->velocity().x, 1.0f) << "pushed along";
    EXPECT_GT(ball->transform()->position().x, 0.5f);
    EXPECT_NEAR(pusher->transform()->position().x, -1.2f + 30 * 0.05f, 1e-3f);
    EXPECT_NEAR(pusher->position().x, -1.2f + 30 * 0.05f, 1e-3f);

    // Setting a dynamic body's transform moves it there; its velocity carries on from the new place.
    Vector3 v = ball->velocity();
    // The target is far above the pusher, so no contact can alter the velocity being compared, and
    // with gravity off the height must stay at 20.
    ball->transform()->SetPosition({0, 20, 0});
    h.Step(1);
    EXPECT_NEAR(ball->transform()->position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(ball->velocity().x, v.x, 0.2f);
}

TEST(Rigidbody, ABodyAtRestLeavesItsTransformAloneUntilItMovesAgain) {
    SceneHarness h(0.02f);
    Rigidbody* ball = Body(Sphere("ball", {0, 1, 0}, 0.5f), false, false);
    // One step first, so that any write caused by registering the body is over before the version
    // is sampled.
    h.Step();
    const uint64_t resting = ball->transform()->version();
    h.Step(5);
    EXPECT_EQ(ball->transform()->version(), resting) << "nothing moved, nothing written";

    ball->transform()->SetPosition({0, 3, 0});
    h.Step();
    // The body has to adopt the new pose; if it wrote its old one back, y would return to 1.
    EXPECT_NEAR(ball->transform()->position().y, 3.0f, 1e-5f);
    ball->SetVelocity({1, 0, 0});
    h.Step(5);
    // Five steps at speed 1 cover 5 * 0.02 = 0.1.
    EXPECT_NEAR(ball->transform()->position().x, 0.1f, 1e-3f) << "written again once it moves";
}

// Bullet derives a kinematic body's velocity from its moves each step; a still body keeps the one derived
// before, which must follow the body through stops and starts.
TEST(Rigidbody, AKinematicBodysVelocityFollowsItsMovesThroughStopsAndStarts) {
    SceneHarness h(0.02f);
    Rigidbody* pusher = Body(Box("pusher", {0, 0, 0}), true, false);
    auto* mover = pusher->gameObject()->AddComponent<Mover>();
    // The second round starts from a body that has already stopped, so it also covers picking the
    // velocity up again. Moving 0.05 in 0.02 seconds gives the expected 2.5.
    for (int round = 0; round < 2; ++round) {
        mover->step = {0.05f, 0, 0};
        h.Step(3);
        EXPECT_NEAR(pusher->velocity().x, 2.5f, 0.01f) << "moving, round " << round;
        mover->step = Vector3(0);
        h.Step(3);
        EXPECT_NEAR(pusher->velocity().x, 0.0f, 1e-4f) << "stopped, round " << round;
    }
}

TEST(Rigidbody, BodiesTakeOverAndReleaseExistingColliders) {
    SceneHarness h(0.02f);
    BoxCollider* crate = Box("crate", {0, 5, 0});
    auto* lid = GameObject::Create("lid", crate->transform());
    // The lid is a child one unit above the crate, at world height 6, with a collider but no body
    // of its own.
    lid->transform()->SetLocalPosition({0, 1, 0});
    auto* lidCollider = lid->AddComponent<SphereCollider>();
    h.Step(5);
    EXPECT_EQ(crate->attachedRigidbody(), nullptr);
    EXPECT_EQ(crate->transform()->position().y, 5.0f);

    Rigidbody* rb = Body(crate, false);
    // Adding a body to the parent claims the child's collider at once, before any step runs.
    EXPECT_EQ(lidCollider->attachedRigidbody(), rb);
    h.Step(10);
    // Ten steps of gravity drop it by about 0.22, to roughly 4.78.
    EXPECT_LT(crate->transform()->position().y, 4.9f) << "falls once it has a body";
    EXPECT_EQ(PhysicsWorld::Get().collisionObjectCount(), 1) << "both colliders are parts of the body";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vec::down, hit));
    // From above, the ray meets the lid first. The hit names the child's own collider but the
    // parent's body.
    EXPECT_EQ(hit.collider, lidCollider);
    EXPECT_EQ(hit.rigidbody, rb);

    rb->SetEnabled(false);
    float y = crate->transform()->position().y;
    h.Step(5);
    EXPECT_EQ(crate->transform()->position().y, y) << "static scenery again";
    EXPECT_EQ(crate->attachedRigidbody(), nullptr);
    // Without the body, the crate and the lid go back to being separate collision objects.
    EXPECT_EQ(PhysicsWorld::Get().collisionObjectCount(), 2);
    rb->SetEnabled(true);
    h.Step(2);
    EXPECT_LT(crate->transform()->position().y, y) << "and moving again, velocity kept";
}

TEST(Rigidbody, SwitchingKinematicAtRunTime) {
    SceneHarness h(0.02f);
    Rigidbody* rb = Body(Sphere("ball", {0, 5, 0}), true);
    h.Step(10);
    EXPECT_EQ(rb->transform()->position().y, 5.0f);
    rb->isKinematic = false;
    h.Step(10);
    EXPECT_LT(rb->transform()->position().y, 4.9f);
    rb->isKinematic = true;
    float y = rb->transform()->position().y;
    h.Step(5);
    // The ball was falling at nearly 2 units per second when it was switched, so an exact match
    // shows that neither that velocity nor gravity still moves it.
    EXPECT_EQ(rb->transform()->position().y, y);
}
