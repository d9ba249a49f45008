/*
 * Checks the geometry that meshes build: the primitives, recalculated normals, combined meshes and
 * the bounds tests on boxes. Two helpers do the comparing, one for vectors and one that walks the
 * triangles and compares their winding with the stored normals. The winding helper is used on
 * primitives, on a combined mesh and on a mirrored one, since each of these can turn faces inside
 * out in its own way.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Every triangle's clockwise front, (b − a) × (c − a), faces the way its vertices' normals do.
void ExpectFrontFacesFollowNormals(const Mesh& m) {
    // A failed ASSERT in here leaves this helper only; the calling test carries on with its next
    // statement.
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        auto a = static_cast<size_t>(m.triangles[i]), b = static_cast<size_t>(m.triangles[i + 1]),
             c = static_cast<size_t>(m.triangles[i + 2]);
        Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // Tested first, since a triangle without area has a zero cross product and would be
        // reported below as facing inwards.
        ASSERT_GT(glm::length(face), 0.0f) << m.name << " triangle " << i / 3 << " is degenerate";
        // Only the sign counts, so neither vector is normalised. Summing the three normals also
        // suits curved shapes, where they differ from corner to corner.
        ASSERT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]), 0.0f)
            << m.name << " triangle " << i / 3 << " faces inwards";
    }
}

}  // namespace

TEST(Mesh, PrimitivesAreValidOutwardFacingAndOfUnitSize) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    } cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},  {PrimitiveType::Capsule, {1, 2, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (auto& c : cases) {
        auto m = Mesh::CreatePrimitive(c.type);
        std::string why;
        ASSERT_TRUE(m->IsValid(&why)) << m->name << ": " << why;
        // The winding helper looks up normals by vertex index, so there has to be one for each
        // vertex.
        EXPECT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_EQ(m->uv.size(), m->vertices.size());
        ExpectNear(m->bounds().center, Vector3(0));
        ExpectNear(m->bounds().size(), c.size, 1e-3f);
        ExpectFrontFacesFollowNormals(*m);
    }
    // The quad is seen from a camera looking along +Z.
    auto quad = Mesh::CreateQuad();
    ExpectNear(quad->normals[0], Vec::back);
}

TEST(Mesh, RecalculateNormalsFollowsTheWinding) {
    auto box = Mesh::CreateBox();
    // This must be a copy: a reference would follow the recalculation and compare the normals with
    // themselves.
    auto expected = box->normals;
    box->RecalculateNormals();
    for (size_t i = 0; i < expected.size(); ++i) ExpectNear(box->normals[i], expected[i]);
}

TEST(Mesh, CombineMeshesAppendsAndPlacesEachInstance) {
    auto quad = Mesh::CreateQuad();
    auto box = Mesh::CreateBox();
    const Matrix4x4 moved = glm::translate(Matrix4x4(1), Vector3(5, 0, 0));
    // Applied from right to left: scale by 2, turn by 90 degrees, then lift by 3. A top corner at
    // y 0.5 goes to 1 and ends at 4.
    const Matrix4x4 turned = glm::translate(Matrix4x4(1), Vector3(0, 3, 0)) * glm::mat4_cast(Quat::Euler(0, 90, 0)) *
                             glm::scale(Matrix4x4(1), Vector3(2));
    Mesh combined;
    combined.CombineMeshes({{quad.get(), moved}, {box.get(), turned}});

    ASSERT_EQ(combined.vertexCount(), quad->vertexCount() + box->vertexCount());
    ASSERT_EQ(combined.triangles.size(), quad->triangles.size() + box->triangles.size());
    ASSERT_TRUE(combined.IsValid());
    for (int i = 0; i < quad->vertexCount(); ++i)
        ExpectNear(combined.vertices[static_cast<size_t>(i)],
                   quad->vertices[static_cast<size_t>(i)] + Vector3(5, 0, 0));
    // The box's indices are offset past the quad's vertices.
    EXPECT_EQ(combined.triangles[quad->triangles.size()], box->triangles[0] + quad->vertexCount());
    // The box is scaled, turned and lifted; its normals only turn.
    const size_t boxStart = static_cast<size_t>(quad->vertexCount());
    for (size_t i = 0; i < box->vertices.size(); ++i) {
        ExpectNear(combined.vertices[boxStart + i], Vector3(turned * Vector4(box->vertices[i], 1)));
        // Neither the lift nor the scale may reach the normals, which have to keep unit length.
        ExpectNear(combined.normals[boxStart + i], Quat::Euler(0, 90, 0) * box->normals[i]);
    }
    // The quad covers x 4.5 to 5.5 and y -0.5 to 0.5; the doubled box covers -1 to 1 on x and z
    // and 2 to 4 on y. The low y thus comes from the quad and the high y from the box.
    ExpectNear(combined.bounds().min(), Vector3(-1, -0.5f, -1));
    ExpectNear(combined.bounds().max(), Vector3(5.5f, 4, 1));
    ExpectFrontFacesFollowNormals(combined);
}

TEST(Mesh, CombineKeepsFacesOutwardUnderMirroringAndLeavesOutBadInputs) {
    testsupport::SceneHarness h;  // for the log
    auto box = Mesh::CreateBox();
    Mesh broken;
    broken.vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 7 points past the two vertices, which makes the mesh invalid.
    broken.triangles = {0, 1, 7};
    Mesh combined;
    // A scale of -1 on x reverses the winding, so the combine has to swap corners to keep the
    // faces outward. The other two inputs add nothing but a log line each, counted from 0, and
    // don't stop the good one from being combined.
    combined.CombineMeshes(
        {{box.get(), glm::scale(Matrix4x4(1), Vector3(-1, 1, 1))}, {nullptr, Matrix4x4(1)}, {&broken, Matrix4x4(1)}});
    EXPECT_EQ(combined.vertexCount(), box->vertexCount());
    ExpectFrontFacesFollowNormals(combined);
    EXPECT_TRUE(h.log().Contains("instance 1 has no mesh"));
    EXPECT_TRUE(h.log().Contains("instance 2 left out"));

    // Combining a mesh into itself (the brush combines the holder it draws into).
    Mesh self = *box;
    // The mesh is both source and target, so its old geometry has to be read before it is
    // overwritten. One copy spans y 0.5 to 1.5 and the other -0.5 to 0.5, 2 units in all.
    self.CombineMeshes({{&self, glm::translate(Matrix4x4(1), Vector3(0, 1, 0))}, {box.get(), Matrix4x4(1)}});
    EXPECT_EQ(self.vertexCount(), 2 * box->vertexCount());
    ExpectNear(self.bounds().size(), Vector3(1, 2, 1));
}

TEST(Bounds, TouchingBoxesIntersect) {
    Bounds a = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    // Sharing the face at x = 1 counts as an intersection, while a gap of 0.001 does not. A box of
    // zero size still intersects when it lies inside.
    EXPECT_TRUE(a.Intersects(Bounds::FromMinMax({1, 0, 0}, {2, 1, 1})));
    EXPECT_TRUE(a.Intersects(Bounds::FromMinMax({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f})));  // a flat stroke inside
    EXPECT_FALSE(a.Intersects(Bounds::FromMinMax({1.001f, 0, 0}, {2, 1, 1})));
    float d = 0;
    // The ray starts at z -3 and enters at the face z = 0, a distance of 3. Turned round, the box
    // is behind it and must not count.
    EXPECT_TRUE(a.IntersectRay(Ray({0.5f, 0.5f, -3}, Vec::forward), &d));
    EXPECT_FLOAT_EQ(d, 3.0f);
    EXPECT_FALSE(a.IntersectRay(Ray({0.5f, 0.5f, -3}, Vec::back)));
}
