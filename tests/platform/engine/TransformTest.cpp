/*
 * Checks turning directions, parenting and cached rotations of transforms. Tests change one
 * transform in a chain and read another, since a world pose is derived from its ancestors and must
 * follow their changes. SetParent keeps the world pose by default; with false it keeps the local
 * pose, so the object may jump in the world.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

// Compares by component with a small tolerance, because rotation through sines and cosines seldom
// gives exact values.
static void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, AxesAndEulerConventions) {
    SceneHarness h;
    auto* t = GameObject::Create("t")->transform();
    ExpectNear(t->forward(), Vec::forward);
    t->SetEulerAngles({0, 90, 0});
    ExpectNear(t->forward(), Vec::right);  // a positive turn about up takes forward to right
    t->SetEulerAngles({90, 0, 0});
    ExpectNear(t->forward(), Vec::down);  // a positive pitch looks down
    t->SetEulerAngles({30, 200, 10});
    // Turns about three axes at once, so a wrong order of axes when reading the angles back would
    // show.
    ExpectNear(t->eulerAngles(), {30, 200, 10});
    // LookAt takes a point, not a direction, so the offset is added to the transform's own
    // position.
    t->LookAt(t->position() + Vector3(0, 0, -5));
    ExpectNear(t->forward(), Vec::back);
}

TEST(Transform, HierarchyKeepsWorldPoseWhenReparented) {
    SceneHarness h;
    auto* parent = GameObject::Create("p")->transform();
    auto* child = GameObject::Create("c")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    child->SetPosition({10, 0, 5});
    child->SetParent(parent);
    ExpectNear(child->position(), {10, 0, 5});
    // The child is (0, 0, 5) from the parent in the world. With the parent turned 90 degrees, its
    // local right points to world -z, so the offset becomes -5 on local x.
    ExpectNear(child->localPosition(), {-5, 0, 0});
    parent->SetPosition({0, 0, 0});
    ExpectNear(child->position(), {0, 0, 5});
    uint64_t v = child->version();
    parent->Translate({1, 0, 0}, true);
    // Compares for growth only, so the test does not depend on how much one move adds.
    EXPECT_GT(child->version(), v) << "moving a parent marks its children moved";
    child->SetParent(nullptr, false);
    // Without keeping the world pose, the local (-5, 0, 0) is now read as the world position.
    ExpectNear(child->position(), {-5, 0, 0});
    EXPECT_EQ(parent->childCount(), 0);
}

// World rotations are cached down the chain: every way an ancestor or the object itself turns, or the
// chain is cut and rejoined, must reach a rotation that was already read.
TEST(Transform, CachedWorldRotationFollowsEveryChangeUpTheChain) {
    SceneHarness h;
    auto* root = GameObject::Create("root")->transform();
    auto* mid = GameObject::Create("mid")->transform();
    auto* leaf = GameObject::Create("leaf")->transform();
    mid->SetParent(root);
    leaf->SetParent(mid);
    const auto expectForward = [&](const Vector3& f, const char* after) {
        SCOPED_TRACE(after);
        ExpectNear(leaf->forward(), f);
        // Checks two ways to the same direction against each other. Reading the rotation here also
        // fills the cache that the next change must invalidate.
        ExpectNear(leaf->rotation() * Vec::forward, leaf->TransformDirection(Vec::forward));
    };
    expectForward(Vec::forward, "nothing turned");
    root->SetEulerAngles({0, 90, 0});
    expectForward(Vec::right, "the root turned");
    mid->Rotate({0, 90, 0});
    // Turns add up down the chain: 90 from the root plus 90 from the middle is 180, which faces
    // back.
    expectForward(Vec::back, "the middle one turned on top");
    leaf->SetLocalRotation(Quat::Euler({0, -180, 0}));
    expectForward(Vec::forward, "the leaf turned back locally");
    mid->SetParent(nullptr, false);
    // Without the root's 90 degrees, the middle's 90 and the leaf's -180 leave -90, which is left.
    expectForward(Vec::left, "the root no longer carries it");
    mid->SetParent(root, false);
    expectForward(Vec::forward, "joined again without keeping the world pose");
    leaf->SetRotation(Quat::Euler({0, 90, 0}));
    expectForward(Vec::right, "set in world space");
    root->SetEulerAngles({0, 0, 0});
    // Setting the leaf to 90 in the world under ancestors totalling 180 stored a local turn of
    // -90. With the root at 0, the middle's 90 cancels it.
    expectForward(Vec::forward, "the root turned back under a world-set leaf");
}

TEST(Math, SignedAngleFollowsTheTurnOfRotations) {
    // A positive turn about up takes forward to right, so forward → right is +90.
    EXPECT_NEAR(Vec::SignedAngle(Vec::forward, Vec::right, Vec::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec::SignedAngle(Vec::forward, Vec::left, Vec::up), -90.0f, 1e-4f);
    Vector3 turned = Quat::Euler(0, 30, 0) * Vec::forward;
    EXPECT_NEAR(Vec::SignedAngle(Vec::forward, turned, Vec::up), 30.0f, 1e-3f);
}
