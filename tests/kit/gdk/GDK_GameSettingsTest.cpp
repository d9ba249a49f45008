/*
 * Drives the settings panel with simulated clicks and drags, and checks what its discard and save
 * buttons leave behind in the sliders, the audio mixer and the saved record. SetUp stores known
 * volumes and opens the panel, so a test starts with it already showing. A drag reaches the slider
 * and the mixer but not the record; discarding brings both back to the record's values, and saving
 * writes the slider's value into it.
 */
#include "kit/gdk/GDK_GameSettings.h"

#include <gtest/gtest.h>

#include <memory>

#include "kit/gdk/KitScreens.h"
#include "platform/engine/GameObject.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;
using OrvikInteractive::RozoVuvOze::KitScreens;
using OrvikInteractive::RozoVuvOze::SaveData;

// The menu's settings panel over a live audio controller, with saved volumes of 0.5 and 0.8.
class GameSettingsTest : public kittest::ScreensTest {
protected:
    // The volumes go into the record before the click on the settings button, because the sliders
    // take their values when the panel is shown.
    void SetUp() override {
        auto record = Progress(3, 120);
        record->MusicVolume = 0.5f;
        record->SFXVolume = 0.8f;
        GDK_SaveSystem::SaveProgress();
        harness.Build([&] {
            GDK_SFXController::Create();
            layer = KitScreens::AddMainMenuLayer({});
            layer.root->SetActive(true);
        });
        Step();
        audio = GDK_SFXController::Instance();
        ASSERT_NE(audio, nullptr);
        Click(layer.settingsButton);
        ASSERT_TRUE(layer.settingsPanel->activeSelf());
    }
    float Mixer(const char* parameter) {
        float value = 0.0f;
        EXPECT_TRUE(audio->SoundMixer->GetFloat(parameter, value));
        return value;
    }
    // Drags the slider's handle from its value to `to` (0..1 across the slider).
    void DragTo(engine::Slider* slider, float to) {
        // The press starts where the handle is now: on a slider 200 wide at 0.5, a drag to 0.2
        // runs from x + 100 to x + 40. This holds only for a slider whose values run from 0 to 1,
        // left to right.
        const engine::Rect r = slider->GetComponent<engine::RectTransform>()->ScreenRect();
        const float y = r.center().y;
        testsupport::DragScreen(harness, {r.x + r.width * slider->value(), y}, {r.x + r.width * to, y});
    }

    KitScreens::MainMenuLayer layer;
    GDK_SFXController* audio = nullptr;
};

TEST_F(GameSettingsTest, ShowingThePanelReadsTheSavedVolumes) {
    EXPECT_FLOAT_EQ(layer.musicSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(layer.sfxSlider->value(), 0.8f);
}

TEST_F(GameSettingsTest, MovingASliderPreviewsAndDiscardRestoresMixerAndSliders) {
    DragTo(layer.musicSlider, 0.2f);
    DragTo(layer.sfxSlider, 1.0f);
    EXPECT_NEAR(layer.musicSlider->value(), 0.2f, 0.02f);
    // Compared with the slider's own value and not with 0.2, since the drag may land up to 0.02
    // beside its target.
    EXPECT_NEAR(Mixer("MusicVolume"), GDK_SFXController::VolumeToDecibels(layer.musicSlider->value()), 1e-3f)
        << "the change is audible at once";
    // Full volume maps to 0 dB.
    EXPECT_NEAR(Mixer("SFXVolume"), 0.0f, 1e-3f);

    Click(layer.discardSettings);
    EXPECT_FALSE(layer.settingsPanel->activeSelf());
    EXPECT_FLOAT_EQ(layer.musicSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(layer.sfxSlider->value(), 0.8f);
    EXPECT_NEAR(Mixer("MusicVolume"), GDK_SFXController::VolumeToDecibels(0.5f), 1e-3f);
    EXPECT_NEAR(Mixer("SFXVolume"), GDK_SFXController::VolumeToDecibels(0.8f), 1e-3f);
    EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, 0.5f) << "nothing was saved";
}

TEST_F(GameSettingsTest, SavingWritesTheVolumesAndTheDigestCheckStillPasses) {
    DragTo(layer.musicSlider, 0.3f);
    // Taken before the click, as the exact value the drag reached has to come back from the file
    // later.
    const float chosen = layer.musicSlider->value();
    Click(layer.saveSettings);
    EXPECT_FALSE(layer.settingsPanel->activeSelf());
    EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, chosen);

    // Loaded afresh from the file: the volume is there and the progress was not reset as tampered.
    SaveData::SetInstance(std::make_shared<SaveData>());
    GDK_SaveSystem::LoadProgress();
    EXPECT_FALSE(log().Contains(GDK_SaveSystem::kModificationWarning));
    EXPECT_FLOAT_EQ(SaveData::Instance()->MusicVolume, chosen);
    EXPECT_EQ(SaveData::Instance()->Level, 3);
    EXPECT_EQ(SaveData::Instance()->Coins, 120);

    // Shown again, the panel starts from the saved value.
    Click(layer.settingsButton);
    EXPECT_FLOAT_EQ(layer.musicSlider->value(), chosen);
}

}  // namespace
