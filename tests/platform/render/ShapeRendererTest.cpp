#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/ShapeRenderer.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// Each face's span of texture coordinates (u, v), in the order the cube lays out its faces (four vertices each).
std::vector<Vector2> FaceSpans(const Mesh& m) {
    std::vector<Vector2> spans;
    for (size_t f = 0; f + 3 < m.uv.size(); f += 4) {
        Vector2 lo(1e9f), hi(-1e9f);
        for (size_t i = f; i < f + 4; ++i) lo = glm::min(lo, m.uv[i]), hi = glm::max(hi, m.uv[i]);
        spans.push_back(hi - lo);
    }
    return spans;
}

}  // namespace

TEST(ShapeRenderer, CubeTextureInMetresFollowsEachFaceAndTheScale) {
    testsupport::SceneHarness h;
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalScale(Vector3(2, 1, 1));
    GameObject* go = GameObject::Create("Desk", parent->transform());
    go->transform()->SetLocalScale(Vector3(0.35f, 0.8f, 3.0f));  // 0.7 × 0.8 × 3 m in the world
    auto* r = go->AddComponent<ShapeRenderer>();

    for (const Vector2& s : FaceSpans(r->mesh())) EXPECT_EQ(s, Vector2(1, 1)) << "0..1 unless asked";

    r->textureInMetres = true;
    // x faces span 0.8 × 3, y faces 0.7 × 3, z faces 0.7 × 0.8: the longer side along u.
    const std::vector<Vector2> expected{{3, 0.8f}, {3, 0.8f}, {3, 0.7f}, {3, 0.7f}, {0.8f, 0.7f}, {0.8f, 0.7f}};
    std::vector<Vector2> spans = FaceSpans(r->mesh());
    ASSERT_EQ(spans.size(), expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(spans[i].x, expected[i].x, 1e-5f) << "face " << i;
        EXPECT_NEAR(spans[i].y, expected[i].y, 1e-5f) << "face " << i;
    }

    const Mesh* first = &r->mesh();
    EXPECT_EQ(&r->mesh(), first) << "laid out again with nothing changed";
    go->transform()->SetLocalScale(Vector3(0.35f, 0.8f, 1.0f));
    EXPECT_NEAR(FaceSpans(r->mesh())[0].x, 1.0f, 1e-5f) << "a new scale, new coordinates";
}
