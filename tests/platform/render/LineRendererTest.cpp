/*
 * Bakes line renderers into meshes and reads the vertices back. The fixture builds a main camera,
 * left at the origin looking along +Z, and one line; each test sets the line's points, widths and
 * space, calls BakeMesh and inspects the result. The tests rely on the ribbon layout of two
 * vertices for each point, one on either side of the line.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {

class LineRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build([&] {
            GameObject* camGo = GameObject::Create("Main Camera");
            camGo->tag = Camera::kMainCameraTag;
            cam = camGo->AddComponent<Camera>();
            line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
        });
    }

    // Cross widths of the baked ribbon, point by point.
    static std::vector<float> Widths(const Mesh& m) {
        std::vector<float> w;
        // Vertices 2i and 2i + 1 are the two sides of point i. The i + 1 bound keeps an odd last
        // vertex from reading past the end, and an empty mesh gives no widths.
        for (size_t i = 0; i + 1 < m.vertices.size(); i += 2)
            w.push_back(Vec::Distance(m.vertices[i], m.vertices[i + 1]));
        return w;
    }

    SceneHarness h;
    Camera* cam = nullptr;
    LineRenderer* line = nullptr;
};

}  // namespace

TEST_F(LineRendererTest, BakedRibbonHasTheLineWidthAndFacesTheCamera) {
    // A stroke on a board 5 units in front of the camera, as the board wiping draws it.
    line->startWidth = line->endWidth = 0.5f * 0.05f;
    line->SetPositionCount(2);
    line->SetPosition(0, {-1, 0, 5});
    line->SetPosition(1, {0, 0.2f, 5});
    // The stroke grows as it would while being drawn: the count goes up first, because SetPosition
    // ignores an index outside it, and the earlier points must survive the resize.
    line->SetPositionCount(line->positionCount() + 1);
    line->SetPosition(line->positionCount() - 1, {1, 0, 5});

    Mesh baked;
    line->BakeMesh(baked, cam, false);
    // Three points with two vertices each make 6; two segments with two triangles each make 12
    // indices.
    ASSERT_EQ(baked.vertexCount(), 6);
    ASSERT_EQ(baked.triangles.size(), 12u);
    ASSERT_TRUE(baked.IsValid());
    for (float w : Widths(baked)) EXPECT_NEAR(w, 0.025f, 1e-6f);
    const Vector3 eye = cam->transform()->position();
    for (size_t i = 0; i + 2 < baked.triangles.size(); i += 3) {
        const Vector3& a = baked.vertices[static_cast<size_t>(baked.triangles[i])];
        const Vector3& b = baked.vertices[static_cast<size_t>(baked.triangles[i + 1])];
        const Vector3& c = baked.vertices[static_cast<size_t>(baked.triangles[i + 2])];
        // The cross product points out of the triangle's front, so a positive dot product with the
        // direction to the eye means the camera sees that side.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), eye - a), 0.0f) << "triangle " << i / 3 << " faces away";
    }
    // The ribbon lies across the view: each pair's offset is perpendicular to the line of sight.
    for (size_t i = 0; i < baked.vertices.size(); i += 2) {
        Vector3 across = baked.vertices[i + 1] - baked.vertices[i];
        Vector3 mid = (baked.vertices[i + 1] + baked.vertices[i]) * 0.5f;
        // The dot product of two unit vectors is the cosine of their angle, and 0 is a right
        // angle. The line of sight is taken anew for each pair, as it differs along the stroke.
        EXPECT_NEAR(glm::dot(Vec::Normalized(across), Vec::Normalized(eye - mid)), 0.0f, 1e-4f);
    }
    // A stroke flat on the board has a box with no depth, which the segment overlap tests rely on.
    EXPECT_NEAR(baked.bounds().size().z, 0.0f, 1e-3f);
}

TEST_F(LineRendererTest, WidthAndColourRunAlongTheLength) {
    line->startWidth = 1.0f;
    line->endWidth = 3.0f;
    line->widthMultiplier = 0.5f;
    line->startColor = Color::black();
    line->endColor = Color::white();
    // The share is measured by length, 1 of 4 units, not by point index, which would give a half.
    // The middle width is then (1 + 0.25 * 2) * 0.5 = 0.75.
    line->SetPositions({{0, 0, 10}, {1, 0, 10}, {4, 0, 10}});  // the middle point is a quarter of the way
    Mesh baked;
    line->BakeMesh(baked, cam);
    auto w = Widths(baked);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_NEAR(w[0], 0.5f, 1e-5f);
    EXPECT_NEAR(w[1], 0.75f, 1e-5f);
    EXPECT_NEAR(w[2], 1.5f, 1e-5f);
    // Vertex 2 is the first of the middle point's pair, so its colour is a quarter of the way from
    // black to white.
    EXPECT_NEAR(baked.colors[2].r, 0.25f, 1e-5f);
    EXPECT_NEAR(baked.uv[2].x, 0.25f, 1e-5f);
}

TEST_F(LineRendererTest, LocalSpaceLinesBakeInTheirOwnSpaceUnlessAskedForWorld) {
    line->useWorldSpace = false;
    line->transform()->SetPosition({10, 0, 0});
    line->SetPositions({{0, 0, 5}, {1, 0, 5}});
    Mesh local, world;
    line->BakeMesh(local, cam, false);
    line->BakeMesh(world, cam, true);
    ASSERT_EQ(local.vertexCount(), 4);
    // The points' own centre is 0.5. Only the world bake adds the transform's offset of 10.
    EXPECT_NEAR(local.bounds().center.x, 0.5f, 1e-4f);
    EXPECT_NEAR(world.bounds().center.x, 10.5f, 1e-4f);
}

TEST_F(LineRendererTest, DegenerateInputGivesAnEmptyMeshAndBadIndicesAreIgnored) {
    // Starts out filled with a quad, so the empty result shows that BakeMesh clears what the mesh
    // held before.
    Mesh baked = *Mesh::CreateQuad();
    // A single point has no segment and so no direction to lay a ribbon along.
    line->SetPositions({{0, 0, 5}});
    line->BakeMesh(baked, cam);
    EXPECT_EQ(baked.vertexCount(), 0);
    EXPECT_TRUE(baked.triangles.empty());

    line->SetPosition(3, {1, 1, 1});
    EXPECT_TRUE(h.log().Contains("LineRenderer.SetPosition index 3 out of bounds"));
    EXPECT_EQ(line->positionCount(), 1);
    // A negative count is refused and the old count stays.
    line->SetPositionCount(-1);
    EXPECT_EQ(line->positionCount(), 1);

    // Repeated points (a finger resting) still give a finite, valid ribbon.
    line->SetPositions({{0, 0, 5}, {0, 0, 5}, {1, 0, 5}});
    line->BakeMesh(baked, cam);
    ASSERT_TRUE(baked.IsValid());
    // The first two points have no distance between them, and normalising a zero direction gives
    // NaN, which would spread into the vertices.
    for (const Vector3& v : baked.vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}
