// Trigger and collision reports after each physics step: who hears them, when they start and stop, what
// switching colliders off does, and how the layer ignore matrix filters them.
#include <gtest/gtest.h>

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using namespace physicstest;
using testsupport::SceneHarness;

namespace {

// A static trigger volume and a kinematic sphere on a rail along X, both listening.
struct Gate {
    Journal j;  // outlives the harness, whose teardown may still report
    SceneHarness h{0.02f};
    // Plain pointers to objects in the scene. Once a test destroys one of them it must not follow
    // that pointer again; the journal stays readable.
    BoxCollider* gate = nullptr;
    SphereCollider* walker = nullptr;
    Rigidbody* body = nullptr;
    Mover* mover = nullptr;

    // The gate reaches 0.5 either side of the origin and the walker's radius is 0.25, so they
    // overlap while the walker's centre is within 0.75 of zero. With stepX left at 0 the walker
    // stays where it starts, and Gate(0) overlaps from the first step.
    explicit Gate(float startX, float stepX = 0.0f) {
        h.Build([&] {
            gate = Box("gate", {0, 0, 0}, {1, 2, 1}, 0, true);
            Listen(gate, &j);
            walker = Sphere("walker", {startX, 0, 0}, 0.25f);
            body = Body(walker, true);
            Listen(walker, &j);
            mover = walker->gameObject()->AddComponent<Mover>();
            mover->step = {stepX, 0, 0};
        });
    }
};

class DestroyOtherOnEnter : public Component {
public:
    // Destroys the object from within the report itself, while the other side's report of the same
    // enter is still to be delivered.
    void OnTriggerEnter(Collider& other) override { Destroy(other.gameObject()); }
};

}  // namespace

TEST(PhysicsEvents, KinematicBodyEntersAndLeavesAStaticTriggerOnce) {
    // Both ways of moving a kinematic body must lead to the same journal, so each pass builds a
    // new scene and checks every count again.
    for (bool viaTransform : {false, true}) {
        SCOPED_TRACE(viaTransform ? "moved through its transform" : "moved by MovePosition");
        // The walker's centre is at -3.1 + 0.25 n after step n; it overlaps the gate for -0.75 < x < 0.75.
        Gate s(-3.1f, 0.25f);
        s.mover->viaTransform = viaTransform;
        // Nine steps bring the centre to -0.85, still 0.1 clear of the gate. The tenth brings it
        // to -0.6, and that same step must report the enter.
        s.h.Step(9);
        EXPECT_TRUE(s.j.lines.empty());
        s.h.Step(1);
        // The whole list is compared, so the order counts too: the gate hears first, then the
        // walker.
        EXPECT_EQ(s.j.lines, (std::vector<std::string>{"gate enter walker", "walker enter gate"}));
        s.h.Step(5);
        EXPECT_EQ(s.j.lines.size(), 2u) << "no repeated enters while inside";
        EXPECT_NEAR(s.walker->transform()->position().x, 0.65f, 1e-4f) << "the move reached the transform";
        // Step 16 moves the centre from 0.65 to 0.9, past the limit of 0.75, so both sides hear
        // one exit.
        s.h.Step(1);
        EXPECT_EQ(s.j.Count("gate exit walker"), 1);
        EXPECT_EQ(s.j.Count("walker exit gate"), 1);
        s.h.Step(10);
        // Two enters and two exits make four lines; ten more steps away from the gate add nothing.
        EXPECT_EQ(s.j.lines.size(), 4u);
    }
}

TEST(PhysicsEvents, ATriggerRidingOnAFallingBodyGoesWithIt) {
    Journal j;
    SceneHarness h(0.02f);
    h.Build([&] {
        Listen(Box("floor", {0, -0.5f, 0}, {10, 1, 10}), &j);
        SphereCollider* ball = Sphere("ball", {0, 3, 0}, 0.25f);
        Body(ball, false);
        Listen(ball, &j);
        // The sensor has no Rigidbody of its own and belongs to the one on its parent. With radius
        // 1 against the ball's 0.25 it reaches 0.75 further down, so it meets the floor well
        // before the ball does.
        auto* sensor = GameObject::Create("sensor", ball->transform());
        auto* c = sensor->AddComponent<SphereCollider>();
        c->radius = 1.0f;
        c->isTrigger = true;
        Listen(c, &j);
    });
    // Stops at the first solid hit or gives up after three seconds, so a ball that never lands
    // fails the test instead of hanging it.
    ASSERT_TRUE(h.StepUntil([&] { return j.Count("ball hit floor") > 0; }, 3.0));
    // The sensor reaches the floor first; its events go to its own object and to the body's.
    ASSERT_GE(j.lines.size(), 3u);
    EXPECT_EQ(j.Count("sensor enter floor"), 1);
    EXPECT_EQ(j.Count("ball enter floor"), 1);
    EXPECT_EQ(j.Count("floor enter sensor"), 1);
    // The first line has to be a trigger enter; a collision in first place would mean that the
    // sensor had not moved along with the body.
    EXPECT_NE(j.lines[0].find("enter"), std::string::npos);
}

TEST(PhysicsEvents, NoEventsBetweenCollidersWithoutABody) {
    Journal j;
    SceneHarness h(0.02f);
    h.Build([&] {
        // The zone spans x -1 to 1, the wall 0 to 1 and the other zone -1.5 to 0.5, so all three
        // overlap one another. The silence comes from the lack of a Rigidbody on either side of
        // each pair, not from distance.
        Listen(Box("zone", {0, 0, 0}, Vector3(2), 0, true), &j);
        Listen(Box("wall", {0.5f, 0, 0}), &j);
        Listen(Box("otherZone", {-0.5f, 0, 0}, Vector3(2), 0, true), &j);
    });
    h.Step(5);
    EXPECT_TRUE(j.lines.empty());
}

// Switching off or destroying either side drops the pair without a report. Nothing remembers the
// old overlap, so switching back on counts as a new contact. This differs from a layer rule, which
// ends an overlap with an exit while both objects remain.
TEST(PhysicsEvents, SwitchingOffGivesNoExitAndSwitchingOnAFreshEnter) {
    struct Case {
        const char* label;
        std::function<void(Gate&)> off;
        std::function<void(Gate&)> on;  // null: no way back
    } cases[] = {
        {"walker collider disabled", [](Gate& s) { s.walker->SetEnabled(false); },
         [](Gate& s) { s.walker->SetEnabled(true); }},
        {"walker object deactivated", [](Gate& s) { s.walker->gameObject()->SetActive(false); },
         [](Gate& s) { s.walker->gameObject()->SetActive(true); }},
        {"gate collider disabled", [](Gate& s) { s.gate->SetEnabled(false); },
         [](Gate& s) { s.gate->SetEnabled(true); }},
        {"gate object deactivated", [](Gate& s) { s.gate->gameObject()->SetActive(false); },
         [](Gate& s) { s.gate->gameObject()->SetActive(true); }},
        {"walker destroyed", [](Gate& s) { Destroy(s.walker->gameObject()); }, nullptr},
        {"gate destroyed", [](Gate& s) { Destroy(s.gate->gameObject()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Gate s(0.0f);
        // The walker stands still inside the gate, so each later change in the journal comes from
        // the switch and not from movement.
        s.h.Step(2);
        ASSERT_EQ(s.j.Count("gate enter walker"), 1);
        c.off(s);
        s.h.Step(3);
        // The two counts are added so that an exit heard by either side fails the test.
        EXPECT_EQ(s.j.Count("gate exit walker") + s.j.Count("walker exit gate"), 0);
        if (c.on) {
            c.on(s);
            s.h.Step(1);
            // The total is two: one enter from the start and one from switching back on.
            EXPECT_EQ(s.j.Count("gate enter walker"), 2);
            EXPECT_EQ(s.j.Count("walker enter gate"), 2);
        } else {
            // Without a way back, the journal must still hold just the two enters from the start.
            EXPECT_EQ(s.j.lines.size(), 2u);
        }
    }
}

TEST(PhysicsEvents, DestroyingTheOtherInsideACallbackStopsItsReportsAtOnce) {
    Gate s(0.0f);
    // Added after the gate's journal listener, and the expected line shows that this listener does
    // hear the enter before the walker is gone.
    s.gate->gameObject()->AddComponent<DestroyOtherOnEnter>();
    // Three physics steps in the first frame: the walker is only marked in the first and removed after them.
    s.h.SetFrameSeconds(0.06f);
    s.h.Step(1);
    s.h.SetFrameSeconds(0.02f);
    // The further frames give a late exit or a repeated enter the chance to show up before the
    // journal is compared.
    s.h.Step(3);
    EXPECT_EQ(s.j.lines, (std::vector<std::string>{"gate enter walker"}))
        << "the walker's own listener is destroyed before its turn, and no exit follows";
    // Only the gate's collider is left, so the walker's was taken out of the world along with its
    // object.
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1);
}

TEST(PhysicsEvents, ABodysObjectHearsAboutItsChildColliders) {
    Journal j;
    SceneHarness h(0.02f);
    h.Build([&] {
        Listen(Box("gate", {0, 0, 0}, Vector3(2), 0, true), &j);
        auto* car = GameObject::Create("car");
        car->transform()->SetPosition({0, 0, 0});
        // The body sits on the car, which has no collider itself; the bumper below it supplies the
        // shape. Being kinematic, the car stays in the gate instead of falling.
        car->AddComponent<Rigidbody>()->isKinematic = true;
        Listen(car->transform(), &j);
        auto* bumper = GameObject::Create("bumper", car->transform());
        Listen(bumper->AddComponent<BoxCollider>(), &j);
    });
    h.Step(1);
    // Sorted because this test is about who hears, not in which order. The gate is told of the
    // bumper, the collider it touched, while the car hears the enter in addition to the bumper.
    std::sort(j.lines.begin(), j.lines.end());
    EXPECT_EQ(j.lines, (std::vector<std::string>{"bumper enter gate", "car enter gate", "gate enter bumper"}));
}

TEST(PhysicsEvents, FallingBodyHitsTheFloorOnceThenStays) {
    Journal j;
    SceneHarness h(0.02f);
    BoxCollider* crate = nullptr;
    ContactLog* crateLog = nullptr;
    h.Build([&] {
        // Centred at -0.5 with height 1, the floor has its top at y = 0, so the contact points
        // should lie near zero and the unit crate should come to rest at 0.5.
        Listen(Box("floor", {0, -0.5f, 0}, {10, 1, 10}), &j);
        crate = Box("crate", {0, 2, 0});
        Body(crate, false);
        crateLog = Listen(crate, &j);
    });
    ASSERT_TRUE(h.StepUntil([&] { return j.Count("crate hit floor") > 0; }, 3.0));
    EXPECT_EQ(j.Count("floor hit crate"), 1);
    ASSERT_GE(crateLog->enteredContacts.size(), 1u);
    for (const ContactPoint& p : crateLog->enteredContacts) {
        // The normal is given from the receiver's point of view: it points at the crate, whose log
        // this is, hence upwards.
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the floor towards the crate";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.thisCollider, crate);
    }
    EXPECT_EQ(crateLog->entered.collider->gameObject()->name, "floor");
    // The other side's body is null because the floor has only a collider.
    EXPECT_EQ(crateLog->entered.rigidbody, nullptr);
    // The velocity is that of the other side relative to the listener, so a crate falling down
    // sees the floor come up and y is positive.
    EXPECT_GT(crateLog->entered.relativeVelocity.y, 4.0f) << "the floor approaches the falling crate at impact speed";

    size_t before = j.lines.size();
    h.Step(10);
    EXPECT_EQ(j.Count("crate hit floor"), 1);
    EXPECT_GE(j.Count("crate stay floor"), 10);
    // Ten steps times two listeners make 20 lines. Together with the single hit this rules out a
    // bounce, which would add an exit and a second hit.
    EXPECT_EQ(j.lines.size() - before, 20u) << "one stay per step for each side";
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(Quat::Angle(crate->transform()->rotation(), Quat::identity()), 0.5f);
}

TEST(PhysicsEvents, IgnoredLayerPairsNeitherTouchNorTriggerButStillBlockRays) {
    Journal j;
    SceneHarness h(0.02f);
    const int student = LayerMask::NameToLayer("Student");
    const int chair = LayerMask::NameToLayer("Chair");
    // Set in one order and read back in the other: the rule belongs to the pair, not to a
    // direction. Student against student is left alone.
    Physics::IgnoreLayerCollision(student, chair);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(chair, student));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(student, student));

    SphereCollider* pupil = nullptr;
    SphereCollider* visitor = nullptr;
    h.Build([&] {
        // The floor is on neither of the two layers, so it still stops the pupil and shows that
        // only the one pair is ignored.
        Box("floor", {0, -0.5f, 0}, {10, 1, 10});
        Listen(Box("seat", {0, 1, 0}, {1, 0.2f, 1}, chair), &j);
        pupil = Sphere("pupil", {0, 3, 0}, 0.25f, student);
        Body(pupil, false);
        Listen(pupil, &j);
        Listen(Box("chairZone", {4, 0.5f, 0}, Vector3(1), chair, true), &j);
        // Placed in the middle of the chair zone and kinematic, so it overlaps for the whole test
        // and only the layer rule decides what is reported.
        visitor = Sphere("visitor", {4, 0.5f, 0}, 0.25f, student);
        Body(visitor, true);
    });
    // A hundred steps are two seconds, enough to fall past the seat at y = 1 and come to rest with
    // the centre one radius, 0.25, above the floor.
    h.Step(100);
    EXPECT_NEAR(pupil->transform()->position().y, 0.25f, 0.03f) << "fell through the seat onto the floor";
    EXPECT_EQ(j.Count("seat hit pupil"), 0);
    EXPECT_EQ(j.Count("chairZone enter visitor"), 0);
    RaycastHit hit;
    // The ignore matrix is for pairs of colliders; a ray has only its mask, so it stops at the
    // seat that the pupil fell through.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vec::down, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "seat");

    // Lifting the rule lets the pair that already overlaps report at the next step.
    Physics::IgnoreLayerCollision(student, chair, false);
    h.Step(1);
    EXPECT_EQ(j.Count("chairZone enter visitor"), 1);
    // And setting it again ends the overlap (both objects are still there, so the exit is reported).
    Physics::IgnoreLayerCollision(chair, student, true);
    h.Step(1);
    EXPECT_EQ(j.Count("chairZone exit visitor"), 1);

    // Layer 3 is valid and 32 is one past the end, so one bad number is enough for the call to be
    // reported in the log.
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(h.log().Contains("layer numbers must be between 0 and 31"));
}

TEST(PhysicsEvents, EveryPhysicsObjectLeavesTheWorldWithItsScene) {
    SceneHarness h(0.02f);
    h.LoadScene("school", [](Scene&) {
        Box("floor", {0, -0.5f, 0}, {10, 1, 10});
        Body(Sphere("ball", {0, 2, 0}), false);
        Box("zone", {0, 0, 0}, Vector3(3), 0, true);
        auto* mesh = GameObject::Create("stroke")->AddComponent<MeshCollider>();
        mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    });
    h.Step(5);
    PhysicsWorld& w = PhysicsWorld::Get();
    // Floor, ball, zone and stroke make four colliders. The ball's collider goes into its body's
    // object, so it adds no separate one to the collision object count.
    EXPECT_EQ(w.colliderCount(), 4);
    EXPECT_EQ(w.rigidbodyCount(), 1);
    EXPECT_EQ(w.collisionObjectCount(), 4);  // three standalone objects and one body
    // Loading the next scene replaces the first one, and all three counts must drop to zero
    // without a further step. A shape or body left behind would still be found by queries in the
    // new scene.
    h.LoadScene("empty", [](Scene&) {});
    EXPECT_EQ(w.colliderCount(), 0);
    EXPECT_EQ(w.rigidbodyCount(), 0);
    EXPECT_EQ(w.collisionObjectCount(), 0);
}
