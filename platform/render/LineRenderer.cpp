/*
 * Turns a list of points into a flat ribbon mesh. WorldPoints brings the points into world space
 * and closes the loop; both BakeMesh and bounds start from it. BakeMesh lays a vertex pair across
 * the line at each point and joins neighbouring pairs with two triangles. CollectDraws bakes
 * afresh into baked_ for the camera it is given.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {
Color LerpColor(const Color& a, const Color& b, float t) {
    return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t), Mathf::Lerp(a.a, b.a, t)};
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Error("LineRenderer: negative position count " + std::to_string(count) + " ignored");
        return;
    }
    positions_.resize(static_cast<size_t>(count), Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition index " + std::to_string(index) + " out of bounds (" +
                   std::to_string(positionCount()) + " positions)");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.GetPosition index " + std::to_string(index) + " out of bounds (" +
                   std::to_string(positionCount()) + " positions)");
        return Vector3(0);
    }
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    positions_ = positions;
}

float LineRenderer::WidthAt(float t) const {
    return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const {
    return LerpColor(startColor, endColor, t);
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    std::vector<Vector3> pts = positions_;
    if (!useWorldSpace)
        for (Vector3& p : pts) p = transform()->TransformPoint(p);
    // Repeating the first point at the end lets BakeMesh treat the closing segment like the
    // others.
    if (loop && pts.size() >= 3) pts.push_back(pts.front());
    return pts;
}

void LineRenderer::BakeMesh(Mesh& mesh, const Camera* camera, bool useTransform) const {
    const std::vector<Vector3> pts = WorldPoints();
    mesh.Clear();
    if (pts.size() < 2) return;
    if (!camera && alignment == LineAlignment::View) camera = Camera::main();
    const bool faceCamera = camera && alignment == LineAlignment::View;
    const Vector3 eye = camera ? camera->transform()->position() : Vector3(0);
    const Vector3 camForward = camera ? camera->transform()->forward() : Vec::forward;
    const Vector3 objectFacing = -transform()->forward();

    const size_t n = pts.size();
    std::vector<float> along(n, 0.0f);
    // Running length, so width and colour follow distance, not point index. Points at x 0, 1 and 4
    // give 0, 1 and 4, which puts the middle one at t 0.25.
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vec::Distance(pts[i], pts[i - 1]);
    const float total = along.back();

    Vector3 lastDir = Vec::right;
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = pts[i];
        Vector3 prev = i > 0 ? Vec::Normalized(p - pts[i - 1]) : Vector3(0);
        Vector3 next = i + 1 < n ? Vec::Normalized(pts[i + 1] - p) : Vector3(0);
        Vector3 dir = Vec::Normalized(prev + next);
        if (dir == Vector3(0)) dir = next != Vector3(0) ? next : prev;  // a hairpin or a repeated point
        // Both neighbours coincide with this point: keep the last direction, which starts as right
        // and so is never zero.
        if (dir == Vector3(0)) dir = lastDir;
        lastDir = dir;

        // An orthographic camera sees along parallel rays, so one direction serves the whole line;
        // a perspective one needs the direction from each point to the eye.
        Vector3 toViewer = !faceCamera ? objectFacing : camera->orthographic ? -camForward : Vec::Normalized(eye - p);
        if (toViewer == Vector3(0)) toViewer = -camForward;
        Vector3 side = glm::cross(dir, toViewer);
        // A line running straight at the viewer has no cross product. Up stands in for the viewer,
        // or right when the line itself is nearly vertical.
        if (Vec::SqrMagnitude(side) < 1e-12f) side = glm::cross(dir, std::fabs(dir.y) < 0.9f ? Vec::up : Vec::right);

        // When all points coincide, total is 0 and the index decides: three points get 0, 0.5 and
        // 1.
        const float t = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        side = Vec::Normalized(side) * (WidthAt(t) * 0.5f);
        const Color c = ColorAt(t);
        mesh.vertices.push_back(p - side);
        mesh.vertices.push_back(p + side);
        mesh.normals.push_back(toViewer);
        mesh.normals.push_back(toViewer);
        mesh.uv.push_back({t, 0});
        mesh.uv.push_back({t, 1});
        mesh.colors.push_back(c);
        mesh.colors.push_back(c);
    }
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        const int l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // For a line running right and seen from −Z, side is up: l0 is lower left, r0 upper left
        // and l1 lower right, which is clockwise.
        mesh.triangles.insert(mesh.triangles.end(), {l0, r0, l1, r0, r1, l1});
    }
    // The ribbon was built in world space, so with local points it has to be carried back here.
    if (!useTransform && !useWorldSpace) {
        const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
        const glm::mat3 dirToLocal(toLocal);
        for (Vector3& v : mesh.vertices) v = Vector3(toLocal * Vector4(v, 1.0f));
        for (Vector3& v : mesh.normals) v = Vec::Normalized(dirToLocal * v);
    }
    mesh.RecalculateBounds();
}

Bounds LineRenderer::bounds() const {
    const std::vector<Vector3> pts = WorldPoints();
    if (pts.empty()) return Bounds(transform()->position(), Vector3(0));
    Bounds b(pts.front(), Vector3(0));
    for (const Vector3& p : pts) b.Encapsulate(p);
    b.Expand(std::max(std::fabs(WidthAt(0)), std::fabs(WidthAt(1))));
    return b;
}

void LineRenderer::CollectDraws(const Camera& camera, std::vector<DrawCall>& out) {
    BakeMesh(baked_, &camera, true);
    if (baked_.triangles.empty()) return;
    // The call points at baked_ and material, so it describes this bake only until the next
    // CollectDraws. The vertices are already in world space, hence the identity matrix.
    out.push_back({&baked_, Matrix4x4(1.0f), &material});
}

}  // namespace engine
