/*
 * Opens the menu in two stages: OnEnable subscribes to the bridge's game-initialized event and
 * then calls InitializeGame, and the handler hides the panels and fills in the labels. The
 * subscription serves one opening and is dropped by the handler, or by OnDisable or OnDestroy if
 * the event never came. The button methods work independently of each other and pass the real work
 * to the settings, the bridges and the platform services. Panels, labels and the sound controller
 * may be absent, in which case that step is skipped.
 */
#include "kit/gdk/GDK_MainMenu.h"

#include <memory>
#include <string>

#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_AdsBridge.h"
#include "kit/gdk/GDK_GameBridge.h"
#include "kit/gdk/GDK_InterfaceController.h"
#include "kit/gdk/GDK_RatingPlugin.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "kit/gdk/ScreenPlacements.h"
#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/services/AlertDialogs.h"

namespace OrvikInteractive::RozoVuvOze {

using Shared::Platforms;

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}
}  // namespace

void GDK_MainMenu::OnEnable() {
    engine::Time::SetTimeScale(GDKSettings::GetDefaultTimeScale());

    GDK_GameBridge& bridge = GDK_GameBridge::Current();
    // Subscribing comes before InitializeGame, since an event raised inside that call would
    // otherwise be missed. The flag is set before it too, because the handler's Unsubscribe
    // removes nothing while the flag is false.
    bridge.OnGameInitialized().Add(this, &GDK_MainMenu::InitializeController);
    subscribed_ = true;
    bridge.InitializeGame();

    GDK_AdsBridge& ads = GDK_AdsBridge::Current();
    if (auto placement = ScreenPlacements::Find(Shared::PlacementNames::MainMenu)) {
        // A reference into the bridge, so clearing it outlasts this menu object. The first opening
        // that finds a placement clears it and shows just the banner; the next calls ShowAds as
        // well. An opening without a placement leaves the flag untouched.
        bool& firstLaunch = bridge.FirstLaunch();
        if (firstLaunch)
            firstLaunch = false;  // the first menu of a process comes without a full-screen ad
        else
            ads.ShowAds(*placement);
        ads.ShowBanner(placement->PlacementName);
    }
    if (EnableIconAd) ads.ShowCrosspromoIcon();
    if (EnableVideoAd) ads.ShowCrosspromoVideo();

    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->PlayMusicLoop(SoundType::MenusMusic);
}

void GDK_MainMenu::OnDisable() {
    Unsubscribe();
    GDK_AdsBridge& ads = GDK_AdsBridge::Current();
    // Hidden without checking EnableIconAd or EnableVideoAd, so changing a switch while the menu
    // is open cannot leave an ad showing.
    ads.HideCrosspromoIcon();
    ads.HideCrosspromoVideo();
}

void GDK_MainMenu::OnDestroy() {
    Unsubscribe();
}

void GDK_MainMenu::Unsubscribe() {
    // The flag makes repeated calls harmless: once the handler has run, OnDisable and OnDestroy
    // find it false and do not call Remove again.
    if (subscribed_) GDK_GameBridge::Current().OnGameInitialized().Remove(this, &GDK_MainMenu::InitializeController);
    subscribed_ = false;
}

void GDK_MainMenu::InitializeController() {
    SetShown(SettingsScreen, false);
    SetShown(ExitScreen, false);
    ShowProgress();
    Unsubscribe();
}

void GDK_MainMenu::ShowProgress() {
    auto record = SaveData::Instance();
    // Without a record the labels keep their previous text. With Level 3 and Coins 250 they read
    // "Day: 3" and "250".
    if (!record) return;
    if (dayText) dayText->text = kDayPrefix + std::to_string(record->Level);
    if (cashText) cashText->text = std::to_string(record->Coins);
}

void GDK_MainMenu::ButtonPressed() {
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->PlaySingleSFX(SoundType::ButtonPressed);
}

void GDK_MainMenu::PlayGame() {
    ButtonPressed();
    if (GDK_InterfaceController* layers = GDK_InterfaceController::Instance())
        layers->StartGamePlay();
    else
        engine::Log::Warning("GDK_MainMenu: no GDK_InterfaceController to start the game with");
}

void GDK_MainMenu::PlayerSelection() {
    ButtonPressed();
}

void GDK_MainMenu::ShareGame() {
    engine::ShareContent content;
    // With product name "Demo", platform text "Google" and ShareMessage "Try it", this gives "Demo
    // - Google Store " followed by "Try it" on a new line.
    content.text = engine::Application::productName() + kShareSeparator + Shared::EnumText(GDKSettings::GetPlatform()) +
                   kShareStore + ShareMessage;
    content.link = GDKSettings::GetRateUsURL();
    // Anchors the share sheet at the latest touch, or at the mouse position when no touch is
    // reported.
    const engine::Vector2 anchor =
        engine::Input::touchCount() > 0 ? engine::Input::touches().back().position : engine::Input::mousePosition();
    content.anchorX = anchor.x;
    content.anchorY = anchor.y;
    // The callback captures a raw this, so it is valid only while this menu exists.
    engine::ShareSheet::Share(
        content, [this](engine::ShareResult result) { FinishedSharing(result); }, this);
}

void GDK_MainMenu::FinishedSharing(engine::ShareResult _result) {
    if (_result == engine::ShareResult::Closed) return;
    engine::AlertDialogs::Show(kShareThanksTitle, kShareThanksMessage, {kOk});
}

void GDK_MainMenu::OpenSettingsScreen() {
    ButtonPressed();
    SetShown(SettingsScreen, true);
}

void GDK_MainMenu::CloseSettingsScreen() {
    ButtonPressed();
    SetShown(SettingsScreen, false);
}

void GDK_MainMenu::OpenExitScreen() {
    ButtonPressed();
    SetShown(ExitScreen, true);
}

void GDK_MainMenu::CloseExitScreen() {
    ButtonPressed();
    SetShown(ExitScreen, false);
}

void GDK_MainMenu::ExitGame() {
    engine::Application::Quit();
}

void GDK_MainMenu::PrivacyDialogue() {
    GDK_AdsBridge::Current().ShowConsentDialogue();
}

void GDK_MainMenu::OpenMoreGames() {
    ButtonPressed();
    // The address is optional; without one the button just plays its click.
    if (auto url = GDKSettings::GetMoreGamesURL()) engine::Application::OpenURL(*url);
}

void GDK_MainMenu::RateGame() {
    // The choice follows the store set in the kit settings, not the device the game runs on. There
    // is no default case, so a store added to Platforms does nothing here until it gets its own.
    switch (GDKSettings::GetPlatform()) {
        case Platforms::Google:
        case Platforms::Apple:
            GDK_RatingPlugin::RequestReview();
            break;
        case Platforms::Amazon:
            engine::Application::OpenURL(GDKSettings::GetRateUsURL());
            break;
        case Platforms::UDP:
            break;
    }
}

void GDK_MainMenu::Facebook() {
    engine::Application::OpenURL(GDKSettings::GetFacebookURL());
}
void GDK_MainMenu::Youtube() {
    engine::Application::OpenURL(GDKSettings::GetYoutubeURL());
}
void GDK_MainMenu::Instagram() {
    engine::Application::OpenURL(GDKSettings::GetInstagramURL());
}

void GDK_MainMenu::ResetGame() {
    // Deleting must come before LoadProgress, or the old progress would be read back. The reset
    // installs a new SaveData object instead of clearing the old one, so code that kept the
    // earlier record will not see the change and has to ask SaveData::Instance() again.
    SaveData::SetInstance(nullptr);
    GDK_SaveSystem::DeleteProgress();
    SaveData::SetInstance(std::make_shared<SaveData>());
    GDK_SaveSystem::LoadProgress();
    // The menu would otherwise go on showing the day and coins that were just wiped.
    ShowProgress();
}

}  // namespace OrvikInteractive::RozoVuvOze
