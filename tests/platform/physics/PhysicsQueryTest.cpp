// Ray casts, sweeps and overlap tests: mask and trigger filtering, nearest-hit choice, what a hit reports,
// and when the world sees colliders that were just made, moved or switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using namespace physicstest;
using testsupport::SceneHarness;

namespace {

constexpr float kEps = 1e-3f;

// A miss gives an empty name instead of following a null collider, so the tables can compare names
// for hits and misses alike.
std::string NameOf(const RaycastHit& hit) {
    return hit.collider ? hit.collider->gameObject()->name : "";
}

// Three boxes along +Z from the origin: "near" (layer 8, a trigger), "mid" (layer 9) and "far" (layer 8).
struct Corridor {
    SceneHarness h{0.02f};
    Corridor() {
        // Each box is one unit deep, so the faces towards the origin are at z = 4.5, 9.5 and 14.5.
        // These are the distances that the tests expect.
        h.Build([] {
            Box("near", {0, 0, 5}, Vec::one, 8, true);
            Box("mid", {0, 0, 10}, Vec::one, 9);
            Box("far", {0, 0, 15}, Vec::one, 8);
        });
    }
};

}  // namespace

TEST(PhysicsQuery, RaycastReturnsNearestHitAmongMaskAndTriggerChoice) {
    Corridor scene;
    const int l8 = 1 << 8, l9 = 1 << 9;
    // Each row changes the mask, the length or the trigger choice. The nearest box that passes all
    // of them must win, even when a nearer one has been filtered out. A length of 4.4 ends just
    // short of the face at 4.5; an empty expected name stands for a miss.
    struct Case {
        const char* label;
        int mask;
        float maxDistance;
        QueryTriggerInteraction triggers;
        const char* expected;
        float distance;
    } cases[] = {
        {"everything, triggers hit by default", Physics::AllLayers, Physics::Infinity,
         QueryTriggerInteraction::UseGlobal, "near", 4.5f},
        {"triggers ignored by the query", Physics::AllLayers, Physics::Infinity, QueryTriggerInteraction::Ignore, "mid",
         9.5f},
        {"layer 9 only", l9, Physics::Infinity, QueryTriggerInteraction::UseGlobal, "mid", 9.5f},
        {"layer 8 without triggers skips the nearer layer-9 box", l8, Physics::Infinity,
         QueryTriggerInteraction::Ignore, "far", 14.5f},
        {"too short", Physics::AllLayers, 4.4f, QueryTriggerInteraction::UseGlobal, "", 0},
        {"exactly long enough for the mid box", l9, 9.6f, QueryTriggerInteraction::UseGlobal, "mid", 9.5f},
        {"empty mask", 0, Physics::Infinity, QueryTriggerInteraction::UseGlobal, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew for each row, so a result left over from the row before cannot pass for a hit.
        RaycastHit hit;
        bool got = Physics::Raycast(Vector3(0), Vec::forward, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(got, c.expected[0] != 0);
        EXPECT_EQ(NameOf(hit), c.expected);
        if (got) {
            EXPECT_NEAR(hit.distance, c.distance, kEps);
            // The ray starts at the origin and runs along +Z, so the z of the point equals the
            // distance. The normal points back towards the start.
            EXPECT_NEAR(hit.point.z, c.distance, kEps);
            EXPECT_NEAR(hit.normal.z, -1.0f, kEps);
            // These boxes have no body, so the hit carries the collider's own transform. With a
            // Rigidbody it would be the body's.
            EXPECT_EQ(hit.transform, hit.collider->transform());
            EXPECT_EQ(hit.rigidbody, nullptr);
        }
    }
    // The any-hit form agrees; a zero direction hits nothing.
    EXPECT_TRUE(Physics::Raycast(Vector3(0), Vec::forward));
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec::back));
    RaycastHit none;
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0), none));
}

TEST(PhysicsQuery, GlobalTriggerSwitchAndIgnoreRaycastLayer) {
    Corridor scene;
    RaycastHit hit;
    // The global switch decides only for queries that leave the choice at UseGlobal. Asking for
    // Collide still finds the trigger while the switch is off.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "mid");
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit, Physics::Infinity, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(NameOf(hit), "near");
    // Switched back on so that the checks below expect "near", a trigger, under the usual setting.
    Physics::SetQueriesHitTriggers(true);

    // "Ignore Raycast" is left out of the default mask only.
    Box("shy", {0, 0, 2}, Vec::one, LayerMask::NameToLayer("Ignore Raycast"));
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "near");
    // Passing AllLayers is not the same as leaving the mask out: only the explicit form includes
    // the layer of "shy", which stands in front at z = 1.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(NameOf(hit), "shy");
}

TEST(PhysicsQuery, RaysAndSweepsStartingInsideAColliderPassThroughIt) {
    SceneHarness h(0.02f);
    // The room reaches from -2 to 2, so both casts start inside it. It must not be reported at
    // distance 0, nor at its far side.
    Box("room", {0, 0, 0}, Vector3(4));
    Box("wall", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "wall");
    ASSERT_TRUE(Physics::SphereCast(Vector3(0), 0.5f, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "wall");
    // The distance is how far the centre travels: the wall's face is at 5.5, less the radius of
    // 0.5.
    EXPECT_NEAR(hit.distance, 5.0f, 0.01f);  // the sphere's centre stops half a unit before the face
}

TEST(PhysicsQuery, RaysAndSweepsFindTheNearestOfARowFromAnywhereAlongItEitherWay) {
    // Boxes and spheres every two units along +Z; the spheres sit off the line, so a cast meets them some way
    // inside their bounds. Whatever order the colliders are visited in, the nearest one ahead must win.
    SceneHarness h(0.02f);
    constexpr int kCount = 10;
    constexpr float kOffset = 0.4f, kRadius = 0.5f, kSweep = 0.2f;
    for (int i = 0; i < kCount; ++i) {
        const float z = 2.0f * static_cast<float>(i + 1);
        if (i % 2) {
            Sphere("s" + std::to_string(i), {kOffset, 0, z}, kRadius);
        } else {
            Box("b" + std::to_string(i), {0, 0, z});
        }
    }
    // From a gap the next centre is one unit away; how far a cast gets towards a box and an off-line sphere.
    const auto stop = [&](bool sphere, float castRadius) {
        const float touch = kRadius + castRadius;
        return 1.0f - (sphere ? std::sqrt(touch * touch - kOffset * kOffset) : touch);
    };
    for (float castRadius : {0.0f, kSweep}) {
        for (int gap = 0; gap <= kCount; ++gap) {
            const Vector3 from(0, 0, 2.0f * static_cast<float>(gap) + 1.0f);
            for (int way : {1, -1}) {
                const int target = way > 0 ? gap : gap - 1;
                SCOPED_TRACE("radius " + std::to_string(castRadius) + " gap " + std::to_string(gap) +
                             (way > 0 ? " ahead" : " behind"));
                const Vector3 direction = Vec::forward * static_cast<float>(way);
                RaycastHit hit;
                const bool got = castRadius > 0 ? Physics::SphereCast(from, castRadius, direction, hit)
                                                : Physics::Raycast(from, direction, hit);
                ASSERT_EQ(got, target >= 0 && target < kCount);
                if (!got) continue;
                const bool sphere = target % 2;
                EXPECT_EQ(NameOf(hit), (sphere ? "s" : "b") + std::to_string(target));
                EXPECT_NEAR(hit.distance, stop(sphere, castRadius), 0.01f);
            }
        }
    }
}

TEST(PhysicsQuery, ASweepFindsAColliderItReachesBeforeOneItGrazes) {
    // The swept sphere grazes an off-line ball first in its path, but the wall just behind that contact is
    // reached sooner: the sphere's own size brings it forward. Built in both orders.
    for (bool wallFirst : {false, true}) {
        SCOPED_TRACE(wallFirst ? "wall built first" : "ball built first");
        SceneHarness h(0.02f);
        const auto wall = [] { Box("wall", {0, 0, 9.84f + 0.25f}, Vector3(1, 1, 0.5f)); };
        if (wallFirst) wall();
        Sphere("ball", {0.65f, 0, 10.0f}, 0.5f);
        if (!wallFirst) wall();
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(Vector3(0), 0.2f, Vec::forward, hit));
        EXPECT_EQ(NameOf(hit), "wall");
        EXPECT_NEAR(hit.distance, 9.64f, 0.01f);
    }
}

TEST(PhysicsQuery, CastsHitWhatTheyStartJustOutsideAndPassWhatTheyStartIn) {
    // A turned box, a ball and a capsule raised on its body, each cast at from a little outside (which must hit
    // it) and from inside (which must pass through to the wall behind). The outside starts lie inside where
    // each shape would be if its turn, size or offset were overlooked.
    SceneHarness h(0.02f);
    auto* turned = GameObject::Create("turned");
    turned->transform()->SetPosition({0, 0, 5});
    turned->transform()->SetEulerAngles({0, 90, 0});
    turned->AddComponent<BoxCollider>()->size = Vector3(4, 2, 1);  // half a unit thick along world X
    Sphere("ball", {10, 0, 5}, 1.0f);
    auto* raised = GameObject::Create("raised");
    raised->transform()->SetPosition({20, 0, 5});
    auto* capsule = raised->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2.0f;
    capsule->center = Vector3(0, 1, 0);                                   // from y = 0 to 2
    auto* part = GameObject::Create("raised part", raised->transform());  // a second part of the same body
    part->transform()->SetLocalPosition({0, 1.5f, 1.5f});
    part->AddComponent<BoxCollider>()->size = Vector3(0.5f);
    Body(capsule, true, false);
    Box("back wall", {10, 0, 12}, Vector3(40, 10, 1));
    h.Step();

    constexpr float kCast = 0.2f;
    struct Case {
        const char* label;
        Vector3 from, direction;
        const char* expected;
        float distance;
    } cases[] = {
        {"beside the turned box", {1.5f, 0, 5}, Vec::left, "turned", 1.5f - 0.5f - kCast},
        {"inside the turned box", {0, 0, 4}, Vec::forward, "back wall", 11.5f - 4.0f - kCast},
        {"before the ball", {10, 0, 3.7f}, Vec::forward, "ball", 0.3f - kCast},
        {"inside the ball", {10, 0, 5}, Vec::forward, "back wall", 11.5f - 5.0f - kCast},
        {"under the raised capsule", {20, -0.35f, 5}, Vec::up, "raised", 0.35f - kCast},
        {"inside the raised capsule", {20, 1.5f, 5}, Vec::forward, "raised part", 1.25f - kCast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(c.from, kCast, c.direction, hit));
        EXPECT_EQ(NameOf(hit), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 0.01f);
        // The many-hit form agrees on what comes first, and a ray along the centre line goes as far again.
        const auto all = Physics::SphereCastAll(c.from, kCast, c.direction);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(NameOf(all.front()), c.expected);
        EXPECT_NEAR(all.front().distance, c.distance, 0.01f);
        ASSERT_TRUE(Physics::Raycast(c.from, c.direction, hit));
        EXPECT_EQ(NameOf(hit), c.expected);
        EXPECT_NEAR(hit.distance, c.distance + kCast, 0.01f);
    }
}

TEST(PhysicsQuery, RaycastAllGivesOneHitPerColliderNearestFirst) {
    Corridor scene;
    auto hits = Physics::RaycastAll(Vector3(0), Vec::forward);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(NameOf(hits[0]), "near");
    EXPECT_EQ(NameOf(hits[1]), "mid");
    EXPECT_EQ(NameOf(hits[2]), "far");

    std::array<RaycastHit, 2> two;
    // A length of 12 reaches the faces at 4.5 and 9.5 but not the one at 14.5, so the two hits
    // fill the array without any being cut off.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0), Vec::forward, two, 12.0f), 2);
    EXPECT_EQ(NameOf(two[1]), "mid");
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0), Vec::forward, two, 12.0f, 1 << 9), 1);
}

TEST(PhysicsQuery, SphereAndCapsuleCastsReachWhatAThinRayMisses) {
    SceneHarness h(0.02f);
    // The pillar starts at x = 0.3 and the decoy ends at x = -0.3. The thin ray passes between
    // them along x = 0, while a sphere of radius 0.5 catches both.
    Box("pillar", {0.8f, 0, 10}, Vec::one, 8);
    Box("decoy", {-0.8f, 0, 5}, Vec::one, 9);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec::forward, hit));

    ASSERT_TRUE(Physics::SphereCast(Vector3(0), 0.5f, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "decoy");
    // The sphere meets the pillar's near edge at x = 0.3: 0.4 before the face, with the edge normal.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0), 0.5f, Vec::forward, hit, Physics::Infinity, 1 << 8));
    EXPECT_EQ(NameOf(hit), "pillar");
    // At contact the centre is 0.3 beside the edge and sqrt(0.25 - 0.09) = 0.4 before it, so it
    // has travelled 9.5 - 0.4 = 9.1. The normal runs from the edge to the centre: (-0.3, -0.4) /
    // 0.5 = (-0.6, -0.8).
    EXPECT_NEAR(hit.distance, 9.1f, 0.01f);
    EXPECT_NEAR(hit.point.x, 0.3f, 0.01f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -0.6f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -0.8f, 0.01f);
    // A sweep of 9.0 ends 0.1 short of the contact at 9.1. Stopping at the face's plane, 9.5, is
    // not what counts here.
    EXPECT_FALSE(Physics::SphereCast(Vector3(0), 0.5f, Vec::forward, hit, 9.0f, 1 << 8));
    EXPECT_EQ(Physics::SphereCastAll(Vector3(0), 0.5f, Vec::forward).size(), 2u);

    // A vertical capsule whose top sphere (centre y = 1, radius 0.2) catches the lower edge (y = 1.1) of a box.
    Box("beam", {0, 1.6f, 20}, Vec::one, 10);
    ASSERT_TRUE(Physics::CapsuleCast({0, 0, 0}, {0, 1, 0}, 0.2f, Vec::forward, hit, Physics::Infinity, 1 << 10));
    EXPECT_EQ(NameOf(hit), "beam");
    // The top sphere's centre is 0.1 below the beam's lower edge, which leaves sqrt(0.04 - 0.01) =
    // sqrt(0.03), about 0.17, along z. The contact comes that much before the face at 19.5.
    EXPECT_NEAR(hit.distance, 19.5f - std::sqrt(0.03f), 0.01f);
    // With the upper centre at 0.8 the capsule ends at y = 1.0, under the beam's lower edge at
    // 1.1, and passes below it.
    EXPECT_FALSE(Physics::CapsuleCast({0, 0, 0}, {0, 0.8f, 0}, 0.2f, Vec::forward, hit, Physics::Infinity, 1 << 10));
}

TEST(PhysicsQuery, OverlapQueriesFindEachTouchingColliderOnce) {
    SceneHarness h(0.02f);
    Box("a", {0, 0, 0}, Vec::one, 8);
    Box("b", {1.5f, 0, 0}, Vec::one, 9);
    Box("zone", {0, 0, 0}, Vector3(3), 8, true);
    // Sorting makes the checks independent of the order in which colliders are found. Duplicates
    // are kept, so a collider reported twice fails the comparison.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> n;
        for (auto* c : found) n.push_back(c->gameObject()->name);
        std::sort(n.begin(), n.end());
        return n;
    };
    using V = std::vector<std::string>;
    // The sphere covers x 0.25 to 1.25; "a" ends at 0.5, "b" begins at 1 and the zone reaches 1.5,
    // so it touches all three.
    EXPECT_EQ(names(Physics::OverlapSphere({0.75f, 0, 0}, 0.5f)), (V{"a", "b", "zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0.75f, 0, 0}, 0.5f, 1 << 8, QueryTriggerInteraction::Ignore)), (V{"a"}));
    EXPECT_EQ(names(Physics::OverlapSphere({5, 0, 0}, 0.5f)), V{});
    // The capsule lies at y = 3 and reaches down to 2.8, well above the zone's top at 1.5.
    EXPECT_EQ(names(Physics::OverlapCapsule({0, 3, 0}, {3, 3, 0}, 0.2f)), V{});
    // The lower end reaches y = 0.2, inside "a", whose top is at 0.5. The zone is overlapped as
    // well but is left out as a trigger.
    EXPECT_EQ(names(Physics::OverlapCapsule({0, 1.6f, 0}, {0, 0.4f, 0}, 0.2f, Physics::AllLayers,
                                            QueryTriggerInteraction::Ignore)),
              (V{"a"}));
    // "b" ends exactly at x = 2, where the small box is centred. The zone ends at 1.5 and is not
    // reached.
    EXPECT_EQ(names(Physics::OverlapBox({2, 0, 0}, Vector3(0.1f))), (V{"b"}));
    const auto solid = QueryTriggerInteraction::Ignore;
    // The lower end is at 0.7 - 0.25 = 0.45, just under the top of "b" at 0.5. In the next check
    // it is at 0.75 and touches nothing solid.
    EXPECT_TRUE(Physics::CheckCapsule({1.5f, 2, 0}, {1.5f, 0.7f, 0}, 0.25f, Physics::AllLayers, solid));
    EXPECT_FALSE(Physics::CheckCapsule({1.5f, 2, 0}, {1.5f, 1.0f, 0}, 0.25f, Physics::AllLayers, solid));
    EXPECT_TRUE(Physics::CheckCapsule({1.5f, 2, 0}, {1.5f, 1.0f, 0}, 0.25f)) << "the trigger zone counts by default";
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f, 1 << 9 | 1 << 8, QueryTriggerInteraction::Ignore));
    // Only "b" is on layer 9, and it starts at x = 1. Both boxes around the origin are on layer 8,
    // so the mask leaves nothing to find.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f, 1 << 9));
}

TEST(PhysicsQuery, CollidersAreSeenRightAfterTheyAreBuiltAndGoneWhenSwitchedOff) {
    SceneHarness h(0.02f);
    BoxCollider* door = nullptr;
    h.Build([&] { door = Box("door", {0, 0, 3}); });
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit)) << "no physics step has run yet";
    EXPECT_EQ(hit.collider, door);

    // Switching the component or its object off and on takes effect in the very next query, with
    // no step in between.
    door->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    door->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    door->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    door->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    Destroy(door->gameObject());
    // Destroy only marks the object; the removal comes with the frame. After it the world must
    // hold no collision object at all, not merely one that rays miss.
    h.Step();
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    EXPECT_EQ(PhysicsWorld::Get().collisionObjectCount(), 0);
}

TEST(PhysicsQuery, MovedAndResizedCollidersAreSeenAfterTheNextStepOrASync) {
    SceneHarness h(0.02f);
    BoxCollider* box = Box("box", {0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));

    // Moves between steps wait for the step (or an explicit sync), as in the engine the game targets.
    box->transform()->SetPosition({0, 5, 3});
    // The box has moved up, but the world still has it at its old place, so the ray along z = 0..3
    // still hits.
    EXPECT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    h.Step();
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vec::forward, hit));
    EXPECT_NEAR(hit.distance, 2.5f, kEps);

    box->transform()->SetPosition({0, 0, 8});
    // Brings the world up to date without running a step: the box at z = 8 now shows its face at
    // 7.5.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    EXPECT_NEAR(hit.distance, 7.5f, kEps);

    // From here on each query picks up pending changes by itself, so none of the checks below
    // needs a step or a sync.
    Physics::SetAutoSyncTransforms(true);
    // Scaled by four, the unit box reaches 2 either way, which puts the face at 8 - 2 = 6.
    box->transform()->SetLocalScale(Vector3(4));
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    EXPECT_NEAR(hit.distance, 6.0f, kEps);
    // A change to a collider's own field is noticed like a transform change: 0.5 * 4 / 2 = 1, so
    // the face is at 7.
    box->size = Vector3(0.5f);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    EXPECT_NEAR(hit.distance, 7.0f, kEps);

    // A child follows its parent's move.
    auto* parent = GameObject::Create("parent");
    // The new parent is still at the origin, so the box stays at z = 8. The parent's move then
    // carries it to 18, and its face to 17.
    box->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::forward, hit));
    EXPECT_NEAR(hit.distance, 17.0f, kEps);
}

// The world hears of moves from the transforms and of field edits by count; these are the paths where a
// change could slip past it: a field edited on a collider that does not move (the seated capsule of a still
// character on its kinematic body), a value set back between two steps, a move of an object that is
// destroyed before the next step, and a move after a field edit elsewhere.
TEST(PhysicsQuery, EditsOfStillCollidersAndMovesOfDoomedOnesAreSeenAtTheNextStep) {
    SceneHarness h(0.02f);
    auto* character = GameObject::Create("character");
    character->transform()->SetPosition({0, 0, 3});
    auto* capsule = character->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 2.0f;
    capsule->center = Vector3(0, 1, 0);
    Body(capsule, true, false);
    BoxCollider* wall = Box("wall", {0, 0, 10}, {4, 4, 1});
    h.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, 0}, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "character");

    capsule->height = 1.0f;  // sits down: the top now at 1.5
    capsule->center = Vector3(0, 1, 0);
    h.Step();
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, 0}, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "wall");

    capsule->height = 3.0f;  // set and set back between two steps
    capsule->height = 1.0f;
    h.Step();
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, 0}, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "wall");

    capsule->height = 2.0f;
    h.Step();
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, 0}, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "character");
    const float front = hit.distance;

    // The pose written back as it was (a motor's every frame) leaves the body there; a real move after it does not.
    character->transform()->SetPositionAndRotation(character->transform()->position(),
                                                   character->transform()->rotation());
    h.Step();
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, 0}, Vec::forward, hit));
    EXPECT_NEAR(hit.distance, front, kEps);
    character->transform()->SetPosition({0, 0, 5});
    h.Step();
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, 0}, Vec::forward, hit));
    EXPECT_NEAR(hit.distance, front + 2.0f, kEps);

    wall->transform()->SetPosition({0, 0, 20});
    Destroy(character);
    h.Step();
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, 0}, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "wall");
    EXPECT_NEAR(hit.distance, 19.5f, kEps);
}

TEST(PhysicsQuery, RotatedAndScaledShapesAreHitWhereTheyAre) {
    SceneHarness h(0.02f);
    // A capsule lying along X (direction 0) at x = 10, scaled twice along its axis: its end cap is at 8.
    auto* cap = GameObject::Create("cap");
    cap->transform()->SetPosition({10, 0, 0});
    cap->transform()->SetLocalScale({2, 1, 1});
    auto* c = cap->AddComponent<CapsuleCollider>();
    // The x scale lengthens the capsule to 2 * 2 = 4, so it reaches 2 either side of x = 10.
    c->direction = 0;
    c->radius = 0.5f;
    c->height = 2.0f;
    // A box turned 90 degrees about Y, long along its local Z: it now reaches along world X.
    auto* box = GameObject::Create("turned");
    box->transform()->SetPosition({0, 0, 10});
    box->transform()->SetEulerAngles({0, 90, 0});
    // Turned, the box covers x -3 to 3 and z 9.5 to 10.5. The ray at x = 2.5 would miss an
    // unturned box, which is only half a unit wide on each side, and the ray at 3.5 must pass the
    // end.
    box->AddComponent<BoxCollider>()->size = {1, 1, 6};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec::right, hit));
    EXPECT_EQ(NameOf(hit), "cap");
    EXPECT_NEAR(hit.distance, 8.0f, kEps);
    ASSERT_TRUE(Physics::Raycast({2.5f, 0, 0}, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "turned");
    EXPECT_NEAR(hit.distance, 9.5f, kEps);
    EXPECT_FALSE(Physics::Raycast({3.5f, 0, 0}, Vec::forward, hit, 15.0f, Physics::AllLayers));
}

TEST(PhysicsQuery, HitsOnABodysPartsNameThePartAndTheBody) {
    SceneHarness h(0.02f);
    auto* root = GameObject::Create("cart");
    root->transform()->SetPosition({0, 0, 10});
    // The body and its two parts are on separate objects. A hit has to name the part it struck
    // through the collider, and the cart through the rigidbody and the transform.
    auto* rb = root->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* left = GameObject::Create("left", root->transform());
    left->transform()->SetLocalPosition({-2, 0, 0});
    left->layer = 8;
    left->AddComponent<BoxCollider>();
    auto* right = GameObject::Create("right", root->transform());
    right->transform()->SetLocalPosition({2, 0, 0});
    right->layer = 9;
    right->AddComponent<SphereCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-2, 0, 0}, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "left");
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, root->transform());
    EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "right");
    EXPECT_NEAR(hit.distance, 9.5f, kEps);
    // Each part is filtered by its own layer.
    EXPECT_FALSE(Physics::Raycast({2, 0, 0}, Vec::forward, hit, Physics::Infinity, 1 << 8));
    // Passes because "left" itself is on layer 8. The cart's own layer plays no part in either of
    // these two checks.
    EXPECT_TRUE(Physics::Raycast({-2, 0, 0}, Vec::forward, hit, Physics::Infinity, 1 << 8));
    // Sweeps resolve parts the same way.
    ASSERT_TRUE(Physics::SphereCast({2, 0, 0}, 0.2f, Vec::forward, hit));
    EXPECT_EQ(NameOf(hit), "right");
}

TEST(PhysicsQuery, MeshCollidersAreHitFromTheFrontUnlessBackfacesAreAsked) {
    SceneHarness h(0.02f);
    // A unit quad in the XY plane at z = 5 facing -Z: clockwise seen from -Z.
    auto* go = GameObject::Create("stroke");
    go->transform()->SetPosition({0, 0, 5});
    auto* mesh = go->AddComponent<MeshCollider>();
    ASSERT_TRUE(
        mesh->SetMesh({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, {0, 1, 2, 0, 2, 3}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, -0.2f, 0}, Vec::forward, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 5.0f, kEps);
    // The quad is split along the diagonal from its lower left to its upper right corner. The
    // point (0.2, -0.2) lies below it, in the second triangle, so the index is 1.
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.normal.z, -1.0f, kEps);
    // This ray comes from behind, where the corners run counter-clockwise, and passes through
    // until back faces are switched on.
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, Vec::back, hit));
    Physics::SetQueriesHitBackfaces(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 10}, Vec::back, hit));

    // Malformed lists are refused and the old mesh stays.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 0}));
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}));
    EXPECT_TRUE(h.log().Contains("mesh not changed"));
    // Six indices are the quad's two triangles, so neither refused call changed anything.
    EXPECT_EQ(mesh->triangles().size(), 6u);
}

TEST(PhysicsQuery, ComputePenetrationGivesTheWayOut) {
    SceneHarness h(0.02f);
    BoxCollider* a = Box("a", {0, 0, 0});
    BoxCollider* b = Box("b", {0, 0, 0}, Vector3(2));
    Vector3 dir;
    float dist = 0;
    // a placed with its centre 1.25 to the right of b's centre: 0.25 deep into b.
    ASSERT_TRUE(
        Physics::ComputePenetration(*a, {1.25f, 0, 0}, Quat::identity(), *b, {0, 0, 0}, Quat::identity(), dir, dist));
    // The half sizes add up to 0.5 + 1 = 1.5 along x, and 1.5 - 1.25 leaves a depth of 0.25. The
    // direction is the one in which the first collider has to move to get free, here +X.
    EXPECT_NEAR(dir.x, 1.0f, 0.01f);
    EXPECT_NEAR(dist, 0.25f, 0.01f);
    // The poses come from the arguments: both boxes really stand at the origin, yet 2 apart is
    // more than 1.5 and gives no overlap.
    EXPECT_FALSE(
        Physics::ComputePenetration(*a, {2, 0, 0}, Quat::identity(), *b, {0, 0, 0}, Quat::identity(), dir, dist));
    a->SetEnabled(false);  // still answerable from the collider's fields
    EXPECT_TRUE(
        Physics::ComputePenetration(*a, {0, 1.4f, 0}, Quat::identity(), *b, {0, 0, 0}, Quat::identity(), dir, dist));
    EXPECT_NEAR(dir.y, 1.0f, 0.01f);
    EXPECT_NEAR(dist, 0.1f, 0.01f);
}

// Scenery that has rested for some steps sits apart from what moves; a query on layers without scenery
// passes it by, so the layers of resting colliders must be known, also once one of them changes its layer.
TEST(PhysicsQuery, MaskedQueriesFindRestingSceneryAndBodiesOnTheirLayers) {
    SceneHarness h(0.02f);
    const int l8 = 1 << 8, l9 = 1 << 9, l10 = 1 << 10;
    BoxCollider* wall = Box("wall", {0, 0, 5}, Vec::one, 8);
    Body(Box("mover", {0, 0, 10}, Vec::one, 10), true, false);
    h.Step(4);
    auto nearest = [&](int mask) {
        RaycastHit hit;
        const bool ray = Physics::Raycast(Vector3(0), Vec::forward, hit, Physics::Infinity, mask);
        const std::string byRay = ray ? NameOf(hit) : "none";
        const bool sphere = Physics::SphereCast(Vector3(0), 0.2f, Vec::forward, hit, Physics::Infinity, mask);
        EXPECT_EQ(sphere ? NameOf(hit) : "none", byRay) << "the sweep agrees with the ray";
        return byRay;
    };
    EXPECT_EQ(nearest(l8), "wall");
    EXPECT_EQ(nearest(l9), "none");
    EXPECT_EQ(nearest(l10), "mover");

    wall->gameObject()->layer = 9;
    wall->size = Vector3(1.5f);  // the layer change is seen with the edit
    h.Step(4);
    EXPECT_EQ(nearest(l8), "none");
    EXPECT_EQ(nearest(l9), "wall");
    EXPECT_EQ(nearest(l9 | l10), "wall");
    EXPECT_EQ(nearest(l10), "mover");
}

TEST(PhysicsQuery, ASweepOrARayCanLeaveOutOneBodyAndSeesEverythingElse) {
    SceneHarness h(0.02f);
    // Two kinematic bodies in a row ahead, each with two box parts, and a static wall behind them.
    Rigidbody* first = Body(Box("first", {0, 0, 5}), true, false);
    GameObject* part = GameObject::Create("first part", first->transform());
    part->transform()->SetLocalPosition({0, 0, 2});
    part->AddComponent<BoxCollider>();
    Rigidbody* second = Body(Box("second", {0, 0, 10}), true, false);
    Box("wall", {0, 0, 15});
    h.Step();
    std::array<RaycastHit, 8> hits{};
    auto names = [&](const Rigidbody* ignore) {
        const int n = Physics::CapsuleCastNonAlloc({0, 0, 0}, {0, 0.5f, 0}, 0.3f, Vec::forward, hits, Physics::Infinity,
                                                   Physics::AllLayers, QueryTriggerInteraction::Ignore, ignore);
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(NameOf(hits[static_cast<size_t>(i)]));
        return out;
    };
    EXPECT_EQ(names(nullptr), (std::vector<std::string>{"first", "first part", "second", "wall"}));
    EXPECT_EQ(names(first), (std::vector<std::string>{"second", "wall"})) << "every part of the left-out body";
    EXPECT_EQ(names(second), (std::vector<std::string>{"first", "first part", "wall"}));

    auto nearest = [&](const Rigidbody* ignore) {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, Vec::forward, hit, Physics::Infinity, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore, ignore)
                   ? NameOf(hit)
                   : std::string("none");
    };
    EXPECT_EQ(nearest(nullptr), "first");
    EXPECT_EQ(nearest(first), "second");
    EXPECT_EQ(nearest(second), "first");

    // A capsule through the first body and its part, clear of the second.
    std::array<Collider*, 8> found{};
    auto overlapping = [&](const Rigidbody* ignore) {
        const int n = Physics::OverlapCapsuleNonAlloc({0, 0, 4.5f}, {0, 0, 7.5f}, 0.3f, found, Physics::AllLayers,
                                                      QueryTriggerInteraction::Ignore, ignore);
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(found[static_cast<size_t>(i)]->gameObject()->name);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(overlapping(nullptr), (std::vector<std::string>{"first", "first part"}));
    EXPECT_EQ(overlapping(first), std::vector<std::string>{});
    EXPECT_EQ(overlapping(second), (std::vector<std::string>{"first", "first part"}));
}
