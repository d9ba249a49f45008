// Where the player aims at an object: the middle of its colliders' boxes, raised by a share of their
// height. The boxes are kept between looks, so each change to a part must show in the next aim.
#include <gtest/gtest.h>

#include <functional>

#include "app/autoplay/TeacherRig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/SceneHarness.h"

namespace {

using engine::Vector3;

struct Figure {
    engine::GameObject* root = nullptr;
    engine::GameObject* part = nullptr;
    engine::BoxCollider* box = nullptr;
};

struct AimChange {
    const char* what;
    std::function<void(Figure&)> change;
    Vector3 aim;  // AimPoint(root, 0.5) after the change
};

class AimPointFollows : public ::testing::TestWithParam<AimChange> {};

TEST_P(AimPointFollows, EachChangeToAPart) {
    testsupport::SceneHarness h;
    Figure f;
    h.Build([&] {
        f.root = engine::GameObject::Create("Student");
        f.root->AddComponent<engine::BoxCollider>();  // a 1 m cube at the origin
        f.part = engine::GameObject::Create("Head", f.root->transform());
        f.part->transform()->SetLocalPosition({0, 2, 0});
        f.box = f.part->AddComponent<engine::BoxCollider>();
    });
    // Both cubes: x and z in [-0.5, 0.5], y in [-0.5, 2.5]; middle y 1, raised by a quarter of 3.
    const Vector3 before = TeacherRig::AimPoint(f.root, 0.5f);
    EXPECT_NEAR(before.y, 1.75f, 1e-5f);
    GetParam().change(f);
    const Vector3 after = TeacherRig::AimPoint(f.root, 0.5f);
    EXPECT_NEAR(after.x, GetParam().aim.x, 1e-5f) << GetParam().what;
    EXPECT_NEAR(after.y, GetParam().aim.y, 1e-5f) << GetParam().what;
    EXPECT_NEAR(after.z, GetParam().aim.z, 1e-5f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, AimPointFollows,
    ::testing::Values(
        // The part moved: y in [-0.5, 4.5], x in [-0.5, 2.5].
        AimChange{"moved",
                  [](Figure& f) {
                      f.part->transform()->SetLocalPosition({2, 4, 0});
                  },
                  {1, 3.25f, 0}},
        // The whole figure moved: everything shifts.
        AimChange{"root moved",
                  [](Figure& f) {
                      f.root->transform()->SetLocalPosition({0, 0, 3});
                  },
                  {0, 1.75f, 3}},
        // The part reshaped without moving: its box is 3 m tall, y in [-0.5, 3.5].
        AimChange{"reshaped",
                  [](Figure& f) {
                      f.box->size = Vector3{1, 3, 1};
                  },
                  {0, 2.5f, 0}},
        // The part's object hidden: its collider counts as an empty box at the origin, y in [-0.5, 0.5].
        AimChange{"hidden", [](Figure& f) { f.part->SetActive(false); }, {0, 0.25f, 0}},
        // The part's collider switched off: only the root cube is left.
        AimChange{"disabled", [](Figure& f) { f.box->SetEnabled(false); }, {0, 0.25f, 0}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace
