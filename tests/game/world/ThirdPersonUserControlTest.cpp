// The third-person control: the joystick turned into a world-space move relative to the camera's heading
// (or the world axes without a camera), and a jump pressed in a frame handed on at the next physics step.
#include <gtest/gtest.h>

#include "game/world/ThirdPersonUserControl.h"
#include "platform/engine/GameObject.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

struct ControlWorld {
    testsupport::SceneHarness h{0.02f};
    ThirdPersonUserControl* control = nullptr;
    Transform* cam = nullptr;

    explicit ControlWorld(bool withCamera, const Vector3& cameraEuler = Vector3(0)) {
        h.Build([&] {
            control = GameObject::Create("player")->AddComponent<ThirdPersonUserControl>();
            if (withCamera) {
                cam = GameObject::Create("camera")->transform();
                cam->SetEulerAngles(cameraEuler);
                control->m_Cam = cam;
            }
        });
    }
};

}  // namespace

TEST(ThirdPersonUserControl, MovesRelativeToTheCameraHeadingOrTheWorldAxes) {
    struct Case {
        const char* name;
        bool camera;
        Vector3 euler;
        float h, v;
        Vector3 move;
    };
    const Case cases[] = {
        {"no camera: world forward", false, {}, 0, 1, {0, 0, 1}},
        {"no camera: world right", false, {}, 1, 0, {1, 0, 0}},
        {"camera turned right: forward goes +X", true, {0, 90, 0}, 0, 1, {1, 0, 0}},
        {"camera looking down at 40°: flattened forward", true, {40, 0, 0}, 0, 0.5f, {0, 0, 0.5f}},
        {"camera turned left, strafing", true, {0, -90, 0}, 1, 0, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlWorld w(c.camera, c.euler);
        w.h.input().SetAxis("Joystick Move X", c.h);
        w.h.input().SetAxis("Joystick Move Y", c.v);
        w.h.Step(1);
        EXPECT_NEAR(glm::length(w.control->m_Move - c.move), 0.0f, 1e-5f);
    }
}

TEST(ThirdPersonUserControl, AJumpPressedInAFrameWaitsForTheNextStep) {
    ControlWorld w(false);
    w.h.Step(2);
    w.h.input().TapButton("Jump");
    w.h.Step(1);  // the press is seen after this frame's step
    EXPECT_TRUE(w.control->m_Jump);
    w.h.Step(1);  // the next step hands it on and clears it
    EXPECT_FALSE(w.control->m_Jump);
}
