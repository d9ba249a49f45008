// The camera-sensitivity slider: it finds the orbit camera, shows its look speed, sets it when moved, and
// without a camera reports the fault once and stays out of the way.
#include <gtest/gtest.h>

#include "game/world/SensitvityController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// Builds the slider scene with or without an orbit camera. The control hangs above the slider and
// the label in the hierarchy and gets both by assignment, while the camera is left for it to find.
// `camera` stays null when `withCamera` is false.
struct SliderWorld {
    testsupport::SceneHarness h;
    SensitvityController* control = nullptr;
    Slider* slider = nullptr;
    Text* label = nullptr;
    OrbitCamera* camera = nullptr;

    explicit SliderWorld(bool withCamera) {
        h.Build([&] {
            if (withCamera) {
                camera = GameObject::Create("camera")->AddComponent<OrbitCamera>();
                // Differs from the slider's starting 0.5, so the first test can tell that the
                // slider took the camera's value and not the other way round.
                camera->RotationSpeed = 1.5f;
            }
            GameObject* go = GameObject::Create("sensitivity");
            control = go->AddComponent<SensitvityController>();
            slider = GameObject::Create("slider", go->transform())->AddComponent<Slider>();
            slider->minValue = 0.1f;
            slider->maxValue = 3.0f;
            // Set before the listener is attached, so this first value does not call the control
            // while its slider and label are still unassigned.
            slider->SetValue(0.5f);
            slider->onValueChanged.AddListener([this](float) { control->UpdateSentsitvityValue(); });
            label = GameObject::Create("label", go->transform())->AddComponent<Text>();
            label->text = "-";
            control->slider = slider;
            control->sliderValueText = label;
        });
    }
};

}  // namespace

TEST(SensitvityController, ShowsAndSetsTheCameraLookSpeed) {
    SliderWorld w(true);
    w.h.Step(1);
    EXPECT_EQ(w.control->camera.get(), w.camera) << "found in the scene";
    EXPECT_FLOAT_EQ(w.slider->value(), 1.5f);
    EXPECT_EQ(w.label->text, "1.5");
    w.slider->SetValue(2.257f);
    EXPECT_FLOAT_EQ(w.camera->RotationSpeed, 2.257f);
    EXPECT_EQ(w.label->text, "2.26");
    EXPECT_FALSE(w.h.log().Contains(SensitvityController::kMissingCameraError));
}

TEST(SensitvityController, WithoutACameraLogsOnceAndDoesNothingElse) {
    SliderWorld w(false);
    w.h.Step(5);
    EXPECT_EQ(w.h.log().Count(SensitvityController::kMissingCameraError), 1);
    EXPECT_FLOAT_EQ(w.slider->value(), 0.5f) << "the slider is left as it was";
    // Moving the slider still calls the control through the listener. Without a camera the label
    // must keep its "-" and the error count must stay at 1.
    w.slider->SetValue(2.0f);
    w.h.Step(5);
    EXPECT_EQ(w.label->text, "-");
    EXPECT_EQ(w.h.log().Count(SensitvityController::kMissingCameraError), 1);
}

TEST(SensitvityController, LabelShowsTwoDecimalsWithoutTrailingZeros) {
    struct Case {
        float value;
        const char* text;
    };
    // Values round to two decimals before trailing zeros go, so 1.999 becomes 2.00 and then "2".
    // 0.125 is exact in binary, a true tie, and comes out as the even "0.12". -0.001 rounds to
    // zero and must not keep its minus sign.
    for (Case c : {Case{1.0f, "1"}, Case{0.5f, "0.5"}, Case{0.25f, "0.25"}, Case{1.999f, "2"}, Case{0.125f, "0.12"},
                   Case{2.345678f, "2.35"}, Case{0.001f, "0"}, Case{-0.001f, "0"}, Case{10.1f, "10.1"}}) {
        EXPECT_EQ(SensitvityController::FormatValue(c.value), c.text) << c.value;
    }
}
