#include "game/world/SensitvityController.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using namespace engine;

void SensitvityController::Start() {
    if (!camera) camera = FindObjectOfType<OrbitCamera>();
    if (!camera) {
        // Reported once, here; the slider then stays as the scene left it and moving it changes nothing.
        Log::Error(kMissingCameraError);
        return;
    }
    if (slider) slider->SetValue(camera->RotationSpeed);
}

void SensitvityController::UpdateSentsitvityValue() {
    if (!camera || !slider) return;
    camera->RotationSpeed = slider->value();
    if (sliderValueText) sliderValueText->text = FormatValue(slider->value());
}

std::string SensitvityController::FormatValue(float value) {
    // Halves go to the even neighbour (0.125 shows as "0.12"), the usual rounding of decimal display.
    double rounded = std::nearbyint(static_cast<double>(value) * 100.0) / 100.0;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}
