#pragma once
// A camera: where the scene is seen from and how it projects to the screen. It also answers the screen and
// viewport questions the game asks of it (the crosshair and touch rays, placing markers on screen).
//
// Axes: the camera looks along its transform's forward (+Z) with +Y up. Screen points are pixels from the
// lower-left corner of the camera's pixel rectangle; viewport points run 0..1 over it; the z of a screen or
// viewport point is the distance in world units in front of the camera. The view matrix flips Z so that the
// projection follows OpenGL's camera space, which looks down −Z.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ray.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    float depth = 0.0f;                            // cameras draw in increasing depth
    int cullingMask = -1;                          // layers drawn, one bit per layer
    Rect rect{0, 0, 1, 1};                         // normalised viewport on the target
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

    // The camera's rectangle in pixels of its target (the target texture, else the Screen).
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;  // the view matrix (Z flipped, OpenGL camera space)
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;  // OpenGL clip space, depth −1..1

    // The ray from the near plane through a screen point (pixels) or a viewport point (0..1); z is ignored.
    Ray ScreenPointToRay(const Vector3& screenPosition) const;
    Ray ScreenPointToRay(const Vector2& screenPosition) const { return ScreenPointToRay(Vector3(screenPosition, 0)); }
    Ray ViewportPointToRay(const Vector3& viewportPosition) const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    void OnEnable() override;

private:
    float NearPlane() const;
    float FarPlane() const;
    float TanHalfFov() const;
    bool registered_ = false;
};

}  // namespace engine
