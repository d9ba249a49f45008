// Bounds arithmetic, the world boxes colliders report, and the layer name table.
#include <gtest/gtest.h>

#include "platform/engine/Bounds.h"
#include "platform/physics/LayerMask.h"
#include "tests/platform/physics/PhysicsTestKit.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using namespace physicstest;
using testsupport::SceneHarness;

namespace {
// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off. The
// reported line is in this helper, not in the calling test.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Bounds, IntersectsCountsTouchingAndContainsItsFaces) {
    // The second argument is the full size, so this box spans -1 to 1 on each axis. The "touching
    // faces" box spans 1 to 3 along x and shares only the plane x = 1; moved by 0.001 it no longer
    // counts.
    Bounds unit({0, 0, 0}, {2, 2, 2});
    struct Case {
        const char* label;
        Bounds other;
        bool intersects;
    } cases[] = {
        {"overlapping", Bounds({1, 1, 1}, {2, 2, 2}), true},
        {"touching faces", Bounds({2, 0, 0}, {2, 2, 2}), true},
        {"touching an edge", Bounds({2, 2, 0}, {2, 2, 2}), true},
        {"a hair apart", Bounds({2.001f, 0, 0}, {2, 2, 2}), false},
        {"inside", Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f}), true},
        {"flat box lying on the face", Bounds({0, 1, 0}, {1, 0, 1}), true},
        {"apart along z only", Bounds({0, 0, 5}, {2, 2, 2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(unit.Intersects(c.other), c.intersects);
        // Asked both ways round, because the answer must not depend on which box is the receiver.
        EXPECT_EQ(c.other.Intersects(unit), c.intersects);
    }
    EXPECT_TRUE(unit.Contains({1, 1, 1}));
    EXPECT_FALSE(unit.Contains({1, 1, 1.0001f}));

    // A box of zero size still holds its centre, so the origin stays part of the result. The point
    // stretches it to x 0..2 and y -1..0; the unit box around (0, 3, 0) then adds x and z down to
    // -0.5 and y up to 3.5.
    Bounds b({0, 0, 0}, {0, 0, 0});
    b.Encapsulate(Vector3(2, -1, 0));
    b.Encapsulate(Bounds({0, 3, 0}, {1, 1, 1}));
    ExpectVec(b.min(), {-0.5f, -1, -0.5f});
    ExpectVec(b.max(), {2, 3.5f, 0.5f});
    ExpectVec(b.size(), {2.5f, 4.5f, 1});
    ExpectVec(b.extents, {1.25f, 2.25f, 0.5f});
}

TEST(Bounds, CollidersReportTheirWorldBoxes) {
    SceneHarness h(0.02f);
    // The size is 2 x 1 x 4. The quarter turn about Y swaps the x and z half sizes, which gives
    // extents of (2, 0.5, 1).
    auto* turned = Box("turned", {1, 2, 3}, {2, 1, 4});
    turned->center = {0, 0, 1};
    turned->transform()->SetEulerAngles({0, 90, 0});
    ExpectVec(turned->bounds().center, {2, 2, 3});  // the local +Z offset now points along world +X
    ExpectVec(turned->bounds().extents, {2, 0.5f, 1});

    auto* ball = Sphere("ball", {0, 0, 0}, 0.5f);
    // A sphere stays round under uneven scale: the largest axis counts, so the radius is 0.5 * 3 =
    // 1.5 on every side.
    ball->transform()->SetLocalScale({1, 3, 2});
    ExpectVec(ball->bounds().extents, {1.5f, 1.5f, 1.5f});

    auto* pill = GameObject::Create("pill")->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along X. The x scale stretches the height, 3 * 2 / 2 = 3, while
    // the radius stays 0.5 because y and z are unscaled.
    pill->direction = 0;
    pill->radius = 0.5f;
    pill->height = 3;
    pill->transform()->SetLocalScale({2, 1, 1});
    ExpectVec(pill->bounds().extents, {3, 0.5f, 0.5f});
    pill->height = 0.5f;  // shorter than its diameter: a sphere
    ExpectVec(pill->bounds().extents, {0.5f, 0.5f, 0.5f});

    auto* stroke = GameObject::Create("stroke")->AddComponent<MeshCollider>();
    stroke->SetMesh({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, {0, 1, 2});
    stroke->transform()->SetPosition({10, 0, 0});
    ExpectVec(stroke->bounds().min(), {10, 0, 0});
    ExpectVec(stroke->bounds().max(), {11, 2, 0});
    stroke->transform()->SetPosition({20, 0, 0});
    ExpectVec(stroke->bounds().min(), {20, 0, 0});  // follows its transform
    stroke->SetMesh({{0, 0, 0}, {0, 0, 5}, {1, 0, 0}}, {0, 1, 2});
    ExpectVec(stroke->bounds().max(), {21, 0, 5});  // and its mesh
    // The segment box spans x 21 to 22 and touches the stroke's box at x = 21. Only the boxes are
    // compared: at that depth the triangle itself does not reach so far.
    EXPECT_TRUE(stroke->bounds().Intersects(Box("segment", {21.5f, 0, 2}, {1, 1, 1})->bounds()));

    // A collider that is disabled, or whose object is inactive, reports the default Bounds instead
    // of its last box.
    stroke->SetEnabled(false);
    EXPECT_EQ(stroke->bounds(), Bounds());
    turned->gameObject()->SetActive(false);
    EXPECT_EQ(turned->bounds(), Bounds());
}

TEST(LayerMask, BuiltInNamesThenGameNamesOnFirstUse) {
    SceneHarness h;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::LayerToName(3), "");

    // Reserved before any game name is looked up, so the automatic numbering has to work around
    // slot 12.
    EXPECT_TRUE(LayerMask::Define(12, "Teacher"));
    // Looking up an unknown name registers it in the first free slot from 8 on. The order of first
    // use therefore decides the numbers, and a repeated lookup returns the same one.
    EXPECT_EQ(LayerMask::NameToLayer("Student"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Chair"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Student"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Teacher"), 12);
    EXPECT_EQ(LayerMask::LayerToName(9), "Chair");
    EXPECT_EQ(LayerMask::GetMask({"Student", "Chair"}), (1 << 8) | (1 << 9));
    LayerMask mask = LayerMask::GetMask({"Teacher"});
    EXPECT_EQ(static_cast<int>(mask), 1 << 12);

    // Refused because the name already holds layer 8; one name cannot have two numbers. The next
    // call fails because layers end at 31.
    EXPECT_FALSE(LayerMask::Define(13, "Student"));
    EXPECT_FALSE(LayerMask::Define(32, "Desk"));
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(13), "");
    EXPECT_EQ(LayerMask::NameToLayer("Student"), 8) << "refusals keep the table";
    EXPECT_TRUE(h.log().Contains("'Student' is already layer 8"));

    // Every slot can be used once; after that a new name is refused.
    for (int i = 0; i < 40; ++i) LayerMask::NameToLayer("extra" + std::to_string(i));
    // Forty tries are more than the 32 layers there are, so the table is full here however many
    // slots were free before the loop.
    EXPECT_EQ(LayerMask::NameToLayer("one too many"), -1);
    EXPECT_TRUE(h.log().Contains("no free layer left"));
}

TEST(LayerMask, EachEngineStartsFromTheBuiltIns) {
    {
        // The inner scope ends this harness before the next one starts. Were the table to survive,
        // "Board" would still answer 20 below instead of taking slot 8 afresh.
        SceneHarness h;
        LayerMask::Define(20, "Board");
    }
    SceneHarness h;
    EXPECT_EQ(LayerMask::LayerToName(20), "");
    EXPECT_EQ(LayerMask::NameToLayer("Board"), 8);
}
