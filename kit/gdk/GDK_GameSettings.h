#pragma once
// GDK_GameSettings is the settings panel of the main menu: a music and an effects slider holding the saved
// volumes (0 silent to 1 full). Moving a slider changes the audible volume at once through the audio
// controller; Save keeps the values in the save record, Discard puts sliders and mixer back to the saved
// ones. Each time the panel is shown it reads the saved values again.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Slider.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_GameSettings : public engine::Component {
public:
    engine::Ref<engine::Slider> MusicSlider;
    engine::Ref<engine::Slider> SFXSlider;

    void LoadStoredValues();
    void SetMusicVolume();
    void SetSFXVolume();
    void SaveSettings();
    void DiscardSettings();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Listen(bool on);
};

}  // namespace OrvikInteractive::RozoVuvOze
