#pragma once
// An axis-aligned bounding box in centre + extents form, as colliders report their world extent. Overlap
// tests treat boxes that only touch as overlapping, which the board's stroke and segment comparisons rely
// on; containment includes the faces.
#include "platform/engine/Math.h"
#include "platform/engine/Ray.h"

namespace engine {

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 size() const { return extents * 2.0f; }
    void SetSize(const Vector3& size) { extents = size * 0.5f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }

    bool Contains(const Vector3& point) const;   // faces included
    bool Intersects(const Bounds& other) const;  // touching boxes intersect
    // Distance along the ray to the first point inside the box (0 when the origin is inside).
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;

    // The world box around this box carried through `matrix` (all eight corners).
    Bounds Transformed(const Matrix4x4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
