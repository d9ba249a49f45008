/*
 * Derives view and projection matrices from a camera's fields and its object's transform, and
 * converts points between screen pixels, viewport coordinates (0 to 1 across the camera's
 * rectangle) and the world. Screen conversions go through viewport space by way of pixelRect. The
 * z of a point is its depth along the view direction in world units throughout. Results are
 * computed anew on each call, so changed fields show at once.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// The first camera with the main tag wins; without one, the first registered camera is used, and
// null means there are no cameras.
Camera* Camera::main() {
    auto cams = allCameras();
    for (Camera* c : cams)
        if (c->gameObject()->CompareTag(kMainCameraTag)) return c;
    return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::allCameras() {
    return RenderWorld::Current().cameras();
}

void Camera::OnEnable() {
    if (registered_) return;
    registered_ = true;
    RenderWorld::Current().Register(this);
}

// The rect field is a fraction of the target: (0.5, 0, 0.5, 1) on 1920 by 1080 gives (960, 0, 960,
// 1080).
Rect Camera::pixelRect() const {
    float w, h;
    if (targetTexture) {
        w = static_cast<float>(targetTexture->width());
        h = static_cast<float>(targetTexture->height());
    } else {
        w = static_cast<float>(Screen::width());
        h = static_cast<float>(Screen::height());
    }
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::NearPlane() const {
    return std::max(nearClipPlane, 1e-4f);
}
// Keeps far beyond near, since equal planes would make the projection divide by zero.
float Camera::FarPlane() const {
    return std::max(farClipPlane, NearPlane() + 1e-3f);
}
float Camera::TanHalfFov() const {
    return std::tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Cameras ignore scale, as the view should not stretch with its object.
    Matrix4x4 m = glm::translate(Matrix4x4(1), transform()->position()) * glm::mat4_cast(transform()->rotation());
    // The camera looks along its local +z, while glm's projections expect a view along -z, so z is
    // flipped.
    return m * glm::scale(Matrix4x4(1), Vector3(1, 1, -1));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        // This is half the view height: size 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
        const float s = orthographicSize;
        return glm::ortho(-s * a, s * a, -s, s, NearPlane(), FarPlane());
    }
    return glm::perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad, a, NearPlane(), FarPlane());
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
    return {(s.x - r.x) / w, (s.y - r.y) / h, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// In perspective the view widens with depth: viewport (1, 0.5, 10) at a 90 degree field of view
// and aspect 2 gives local (20, 0, 10).
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    } else {
        const float t = TanHalfFov();
        local = {nx * t * aspect() * v.z, ny * t * v.z, v.z};
    }
    return transform()->position() + transform()->rotation() * local;
}

// Reverses ViewportToWorldPoint. A negative z in the result means the point is behind the camera,
// where perspective x and y come out mirrored, so check z before using them.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = glm::inverse(transform()->rotation()) * (world - transform()->position());
    float x, y;
    if (orthographic) {
        x = local.x / (orthographicSize * aspect());
        y = local.y / orthographicSize;
    } else {
        // A point in the camera plane has no projection; nudge it so the answer stays finite.
        float z = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
        const float t = TanHalfFov();
        x = local.x / (z * t * aspect());
        y = local.y / (z * t);
    }
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Rays start on the near plane, so nothing closer is met. Orthographic rays run parallel;
// perspective rays spread out from the camera's position.
Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Vector3 onNear = ViewportToWorldPoint({v.x, v.y, NearPlane()});
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace engine
