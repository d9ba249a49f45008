/*
 * Keeps an axis-aligned box as a centre and half-size. Growing it goes through SetMinMax, which
 * turns corners into that form, and the tests compare corners, with touching faces counted as
 * inside or overlapping.
 */
#include "platform/engine/Bounds.h"

#include <limits>
#include <utility>

namespace engine {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// Narrows the stretch of ray inside the box axis by axis. It starts at 0, so a box behind the
// origin is missed and an origin inside gives distance 0.
bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    float tmin = 0.0f;
    float tmax = std::numeric_limits<float>::max();
    Vector3 lo = min(), hi = max();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        // Parallel to these faces: dividing would blow up, and only the origin decides.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (distance) *distance = tmin;
    return true;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Vector3 lo = min(), hi = max();
    // Seeded with a real corner, so the world origin is not drawn in. The bits of i pick the
    // others: 5 is hi.x, lo.y, hi.z.
    Bounds out(Vector3(m * Vector4(lo, 1.0f)), Vector3(0));
    for (int i = 1; i < 8; ++i) {
        Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        out.Encapsulate(Vector3(m * Vector4(corner, 1.0f)));
    }
    return out;
}

}  // namespace engine
