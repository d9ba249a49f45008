/*
 * Turns screen points into rays and world points and back again, and checks the results against
 * the camera's transform and its projection matrices. A table of poses drives the ray and
 * round-trip tests, while the others use a camera at the origin looking along +Z, where the
 * expected values can be worked out by hand. The last tests cover the pixel area a camera draws to
 * and the choice of the main camera. Screen size is shared state outside the fixture, so it is
 * reset after each test.
 */
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // Without this, a size set by one test would still hold in the next and change its aspect
    // ratio and pixel positions.
    void TearDown() override { Screen::Reset(); }

    Camera* MakeCamera(const Vector3& position, const Vector3& euler, const std::string& tag = "Untagged") {
        GameObject* go = GameObject::Create("Camera");
        go->tag = tag;
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    SceneHarness h;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    int screenW, screenH;
};

// The first pose is the plain case. The others add pitch, yaw, roll, a portrait screen and an
// orthographic camera, so a swapped axis or sign that cancels out at the origin shows up in one of
// them.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, false, 1280, 720},
    {{3, 1.7f, -4}, {20, 35, 0}, false, 2560, 1440},
    {{-2, 5, 8}, {60, 200, 10}, false, 720, 1280},
    {{1, 2, 3}, {-15, 90, 0}, true, 1280, 720},
};

}  // namespace

TEST_F(CameraTest, RayThroughScreenCentreIsTheCameraForward) {
    for (const Pose& pose : kPoses) {
        Screen::SetSize(pose.screenW, pose.screenH);
        Camera* cam = MakeCamera(pose.position, pose.euler);
        cam->orthographic = pose.orthographic;
        Ray ray = cam->ScreenPointToRay(Vector3(pose.screenW * 0.5f, pose.screenH * 0.5f, 0));
        ExpectNear(ray.direction, cam->transform()->forward());
        // The ray starts on the near plane, straight ahead of the camera.
        ExpectNear(ray.origin, cam->transform()->position() + cam->transform()->forward() * cam->nearClipPlane);
    }
}

TEST_F(CameraTest, ScreenEdgesSpanTheFieldOfView) {
    Screen::SetSize(1600, 900);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 50;
    Ray top = cam->ViewportPointToRay({0.5f, 1.0f, 0});
    // The field of view is the full vertical angle, so the top edge lies half of it, 25 degrees,
    // from the centre.
    EXPECT_NEAR(Vec::Angle(top.direction, Vec::forward), 25.0f, 1e-3f);
    EXPECT_GT(top.direction.y, 0);  // up on screen is up in the world
    Ray right = cam->ScreenPointToRay(Vector3(1600, 450, 0));
    // The aspect ratio scales the tangent, not the angle: tan 25 is 0.466, times 16 / 9 is 0.829,
    // which is about 39.7 degrees. Scaling the angle itself would give 44.4.
    const float halfHorizontal = std::atan(std::tan(25.0f * Mathf::Deg2Rad) * 16.0f / 9.0f) * Mathf::Rad2Deg;
    EXPECT_NEAR(Vec::Angle(right.direction, Vec::forward), halfHorizontal, 1e-3f);
    EXPECT_GT(right.direction.x, 0);  // right on screen is +X for a camera looking along +Z
}

TEST_F(CameraTest, WorldToScreenRoundTripsAndAgreesWithTheMatrices) {
    for (const Pose& pose : kPoses) {
        Screen::SetSize(pose.screenW, pose.screenH);
        Camera* cam = MakeCamera(pose.position, pose.euler);
        cam->orthographic = pose.orthographic;
        Transform* t = cam->transform();
        const Vector3 points[] = {t->position() + t->forward() * 10.0f,
                                  t->position() + t->forward() * 4.0f + t->right() * 1.5f - t->up() * 0.7f,
                                  t->position() + t->forward() * 250.0f + t->up() * 30.0f};
        for (const Vector3& p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // Rounding errors grow with distance, so the tolerance does too: 0.002 up to a depth
            // of 1, but 0.5 at a depth of 250.
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f * std::max(1.0f, s.z));
            // The z of a screen point is the depth along the view direction, not the straight
            // distance. The second point has depth 4 although it is about 4.33 units away.
            EXPECT_NEAR(s.z, glm::dot(p - t->position(), t->forward()), 1e-3f);

            // The GL matrices put the same point at the same place, in front of the camera.
            Vector4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vector4(p, 1);
            // An assert, because the next line divides by w.
            ASSERT_GT(clip.w, 0);
            Vector3 ndc = Vector3(clip) / clip.w;
            // Maps -1..1 to pixels: an ndc.x of 0 on a 1280 wide screen is pixel 640.
            EXPECT_NEAR((ndc.x + 1) * 0.5f * pose.screenW, s.x, 0.05f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f * pose.screenH, s.y, 0.05f);
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
}

TEST_F(CameraTest, PointsBehindTheCameraFallOutsideTheClipVolume) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    Vector4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vector4(0, 0, -5, 1);
    // In a perspective projection w carries the sign of the depth. After the divide, a point
    // behind the camera can land on plausible screen coordinates, so the negative w and the
    // negative screen z are what tell it apart.
    EXPECT_LT(clip.w, 0);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraTest, PixelRectFollowsTheTargetAndTheViewportRect) {
    Screen::SetSize(1920, 1080);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The rect is in fractions of the target: an x and a width of 0.5 on 1920 pixels both give
    // 960.
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelRect(), Rect(960, 0, 960, 1080));
    Ray r = cam->ScreenPointToRay(Vector3(960 + 480, 540, 0));  // centre of the right half
    ExpectNear(r.direction, Vec::forward);

    // Back to the full rect first, so the size below comes from the texture alone; the half rect
    // would give a width of 160.
    cam->rect = {0, 0, 1, 1};
    cam->targetTexture = std::make_shared<RenderTexture>(320, 180);
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 320, 180));
    EXPECT_FLOAT_EQ(cam->aspect(), 320.0f / 180.0f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    // The untagged camera is created first, so the tagged one can't win by being the earliest.
    h.Build([&] {
        first = MakeCamera({0, 0, 0}, {0, 0, 0});
        tagged = MakeCamera({0, 0, 0}, {0, 0, 0}, Camera::kMainCameraTag);
    });
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // Enabled again before its object is deactivated, so each way of switching a camera off is
    // tested alone.
    tagged->SetEnabled(true);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    Destroy(first->gameObject());
    // The step lets the destroy take effect. The tagged camera is still inactive at this point, so
    // no candidate is left.
    h.Step();
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), tagged);
}
