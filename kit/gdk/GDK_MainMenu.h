#pragma once
// GDK_MainMenu is the main-menu layer of the game scene. Each time the layer opens it restores normal game
// speed, shows the saved day and coins, shows the menu ads (the full-screen ad only from the second opening
// of the process on, the banner, and the house icon and video when switched on) and starts the menu music.
// Its buttons start the day, open the settings and exit panels, share and rate the game, open the maker's
// store and social pages, show the privacy dialog and reset the progress.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_MainMenu : public engine::Component {
public:
    static constexpr const char* kDayPrefix = "Day: ";
    static constexpr const char* kShareSeparator = " - ";
    static constexpr const char* kShareStore = " Store \n";
    static constexpr const char* kShareThanksTitle = "Share Successfull";
    static constexpr const char* kShareThanksMessage = "Thank you for sharing our game.";
    static constexpr const char* kOk = "Ok";

    bool EnableIconAd = true;
    bool EnableVideoAd = true;
    std::string ShareMessage;
    engine::Ref<engine::GameObject> SettingsScreen;
    engine::Ref<engine::GameObject> ExitScreen;
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::Text> cashText;

    void PlayGame();
    void PlayerSelection();
    void ShareGame();
    void FinishedSharing(engine::ShareResult _result);
    void OpenSettingsScreen();
    void CloseSettingsScreen();
    void OpenExitScreen();
    void CloseExitScreen();
    void ExitGame();
    void PrivacyDialogue();
    void OpenMoreGames();
    void RateGame();
    void Facebook();
    void Youtube();
    void Instagram();
    void ResetGame();
    void ButtonPressed();

    // The bridge's game-initialized handler: hides the panels and shows the day and coins; then
    // unsubscribes itself.
    void InitializeController();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowProgress();
    void Unsubscribe();
    bool subscribed_ = false;
};

}  // namespace OrvikInteractive::RozoVuvOze
