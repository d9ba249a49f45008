/*
 * Links two volume sliders to the audio controller and the save record. Listeners added in Awake
 * pass a slider move straight to the mixer, while the record changes only on save. Values loaded
 * from the record are put into the sliders without notifying, so loading does not trigger those
 * listeners.
 */
#include "kit/gdk/GDK_GameSettings.h"

#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {
constexpr int kMusicListener = 1;
constexpr int kSFXListener = 2;

// The saved volumes; full volume while no record is live, as the audio controller assumes then too.
void SavedVolumes(float& music, float& sfx) {
    auto record = SaveData::Instance();
    music = record ? record->MusicVolume : 1.0f;
    sfx = record ? record->SFXVolume : 1.0f;
}
}  // namespace

void GDK_GameSettings::Awake() {
    Listen(true);
}

void GDK_GameSettings::OnDestroy() {
    Listen(false);
}

// Removes before adding, so a repeated call does not register a second listener. The ids tell
// apart the two listeners that share this owner.
void GDK_GameSettings::Listen(bool on) {
    if (engine::Slider* music = MusicSlider.get()) {
        music->onValueChanged.RemoveListener(this, kMusicListener);
        if (on) music->onValueChanged.AddListener(this, kMusicListener, [this](float) { SetMusicVolume(); });
    }
    if (engine::Slider* sfx = SFXSlider.get()) {
        sfx->onValueChanged.RemoveListener(this, kSFXListener);
        if (on) sfx->onValueChanged.AddListener(this, kSFXListener, [this](float) { SetSFXVolume(); });
    }
}

void GDK_GameSettings::OnEnable() {
    LoadStoredValues();
}

void GDK_GameSettings::LoadStoredValues() {
    float music = 1.0f, sfx = 1.0f;
    SavedVolumes(music, sfx);
    // The mixer already plays the saved volumes; only the sliders need them.
    if (MusicSlider) MusicSlider->SetValueWithoutNotify(music);
    if (SFXSlider) SFXSlider->SetValueWithoutNotify(sfx);
}

void GDK_GameSettings::SetMusicVolume() {
    GDK_SFXController* audio = GDK_SFXController::Instance();
    if (audio && MusicSlider) audio->SetMusicVolume(MusicSlider->value());
}

void GDK_GameSettings::SetSFXVolume() {
    GDK_SFXController* audio = GDK_SFXController::Instance();
    if (audio && SFXSlider) audio->SetSFXVolume(SFXSlider->value());
}

// A missing slider leaves its saved volume untouched. The panel closes even when there is no
// record to write to.
void GDK_GameSettings::SaveSettings() {
    if (auto record = SaveData::Instance()) {
        if (MusicSlider) record->MusicVolume = MusicSlider->value();
        if (SFXSlider) record->SFXVolume = SFXSlider->value();
        GDK_SaveSystem::SaveProgress();
    } else {
        engine::Log::Warning("GDK_GameSettings: no save record, the volumes were not saved");
    }
    gameObject()->SetActive(false);
}

// The silent slider update fires no listener, so the mixer has to be set back explicitly;
// otherwise it would keep the volume last tried out.
void GDK_GameSettings::DiscardSettings() {
    float music = 1.0f, sfx = 1.0f;
    SavedVolumes(music, sfx);
    if (MusicSlider) MusicSlider->SetValueWithoutNotify(music);
    if (SFXSlider) SFXSlider->SetValueWithoutNotify(sfx);
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) {
        audio->SetMusicVolume(music);
        audio->SetSFXVolume(sfx);
    }
    gameObject()->SetActive(false);
}

}  // namespace OrvikInteractive::RozoVuvOze
