#pragma once
// SensitvityController is the camera-sensitivity slider of the settings: it shows the orbit camera's look
// speed and sets it when the slider moves (UpdateSentsitvityValue is bound to the slider's value-changed
// event in the scene). The value lives only as long as the camera; it is not saved.
#include "platform/character/OrbitCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class SensitvityController : public engine::Component {
public:
    static constexpr const char* kMissingCameraError = "Standard Asset Touchpad is not found!";

    engine::Ref<engine::OrbitCamera> camera;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> sliderValueText;

    void Start() override;
    void UpdateSentsitvityValue();

    // The label text for a value: rounded to 2 decimal places, without trailing zeros ("0.5", "1", "1.25").
    static std::string FormatValue(float value);
};
