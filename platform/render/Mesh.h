#pragma once
// Triangle geometry as plain arrays: what shape renderers draw, what a line renderer bakes its stroke into,
// what mesh colliders are built from and what the brush combines its pieces into.
//
// Conventions: triangles list three vertex indices each, clockwise when seen from the front (the engine's
// left-handed axes; an OpenGL backend culls with glFrontFace(GL_CW)). After editing the arrays directly call
// RecalculateBounds() (or MarkModified()) so bounds and backends catch up; the operations here do it
// themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Math.h"

namespace engine {

class Mesh;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// One input of CombineMeshes: a mesh and the matrix that places it in the combined mesh's space.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform{1.0f};
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty or one per vertex
    std::vector<Vector2> uv;       // empty or one per vertex
    std::vector<Color> colors;     // empty or one per vertex
    std::vector<int> triangles;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    const Bounds& bounds() const { return bounds_; }

    void Clear();
    void RecalculateBounds();
    // Area-weighted face normals averaged at each vertex.
    void RecalculateNormals();
    // Replaces this mesh with the inputs, each carried through its matrix when `useMatrices` (normals through
    // the inverse transpose). Missing or malformed inputs are logged and left out. Attributes present in
    // any input are kept for all (zero normals and uvs, white colours where an input had none).
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool useMatrices = true);

    // Triangle indices inside the vertex array, whole triangles, attribute arrays empty or of vertex count.
    bool IsValid(std::string* why = nullptr) const;

    uint64_t version() const { return version_; }
    void MarkModified() { ++version_; }

    // Built-in shapes with the usual unit sizes: a 1 × 1 × 1 cube, a sphere of radius 0.5, a capsule and a
    // cylinder 2 high with radius 0.5 (along Y), a 10 × 10 plane facing +Y, and a 1 × 1 quad in the XY plane
    // facing −Z (towards a camera looking along +Z). All centred on the origin.
    static std::shared_ptr<Mesh> CreateBox(const Vector3& size = Vec::one);
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                               int rings = 16);
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> CreatePlane(float size = 10.0f, int subdivisions = 10);
    static std::shared_ptr<Mesh> CreateQuad(float size = 1.0f);
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace engine
