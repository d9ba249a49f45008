#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/BakedMeshRenderer.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {

float Brightness(const Color& c) {
    return c.r + c.g + c.b;
}

}  // namespace

TEST(BakedMeshRendererTest, BakesColouredShapesWithOcclusionTowardsFloorAndCeiling) {
    SceneHarness h;
    BakedMeshRenderer* r = nullptr;
    h.Build([&] {
        r = GameObject::Create("Dressing")->AddComponent<BakedMeshRenderer>();
        r->occlusionFloorY = 0.0f;
        r->occlusionCeilingY = 3.0f;
        r->AddBox(Vector3(0, 1.5f, 0), Vector3(4, 3, 0.2f), Color(0.8f, 0.8f, 0.8f));  // a wall, floor to ceiling
        r->AddBox(Vector3(0, 1.5f, 2), Vector3(0.2f, 0.2f, 0.2f), Color(0, 0, 1));     // a small box mid-air
    });
    // The tall box is cut into bands so the darkening stays near floor and ceiling.
    EXPECT_EQ(r->shapeCount(), 4u);
    const Mesh& m = r->mesh();
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    float floorLevel = 0, middle = 0, ceiling = 0, blue = 0;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const float y = m.vertices[i].y + 1.5f;  // the mesh is centred on the shapes
        const float b = Brightness(m.colors[i]);
        if (m.colors[i].b > 0.9f && m.colors[i].r == 0) blue = b;
        if (std::abs(y) < 1e-4f) floorLevel = b;
        if (std::abs(y - 0.35f) < 1e-4f) middle = b;  // where the floor band ends
        if (std::abs(y - 3.0f) < 1e-4f) ceiling = b;
    }
    EXPECT_FLOAT_EQ(middle, 2.4f) << "untouched away from floor and ceiling";
    EXPECT_LT(floorLevel, ceiling) << "the floor corner is the darkest";
    EXPECT_LT(ceiling, middle);
    EXPECT_FLOAT_EQ(blue, 1.0f) << "a shape's own colour in its vertices";
    EXPECT_FLOAT_EQ(r->bounds().center.y, 1.5f);
}

TEST(BakedMeshRendererTest, NormalsFollowTheShapeAndMirroredShapesKeepTheirFrontOutside) {
    SceneHarness h;
    BakedMeshRenderer* r = nullptr;
    h.Build([&] {
        r = GameObject::Create("Props")->AddComponent<BakedMeshRenderer>();
        // A sphere squashed to a disc, mirrored in x: its normals must still point out of the squashed shape.
        r->AddShape(PrimitiveType::Sphere, glm::scale(Matrix4x4(1), Vector3(-4, 1, 1)), Color::white());
    });
    const Mesh& m = r->mesh();
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const Vector3 a = m.vertices[static_cast<size_t>(m.triangles[t])];
        const Vector3 b = m.vertices[static_cast<size_t>(m.triangles[t + 1])];
        const Vector3 c = m.vertices[static_cast<size_t>(m.triangles[t + 2])];
        const Vector3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-6f) continue;
        // Wound as the built-in shapes are: the winding's cross product points out of the shape.
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
    }
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3& p = m.vertices[i];
        // The squashed sphere's true normal is along (x / 16, y, z) of its surface point.
        const Vector3 expected = Vec::Normalized(Vector3(p.x / 16.0f, p.y, p.z));
        EXPECT_GT(glm::dot(m.normals[i], expected), 0.99f) << "vertex " << i;
    }
}
