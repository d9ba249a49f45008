#pragma once
// GDK_GamePlay frames a played day in the gameplay layer of the game scene. When the layer opens it starts
// the day: it reads the saved day and coins, shows the day and cash, shows the chosen player character,
// runs the optional 3-2-1-GO counter (on real time), switches to the gameplay music, reports the level start
// and starts the classroom simulation director. It ends the day on the first GameWin or GameLoose: after a
// delay of game time it shows the win or lose dialog, pays the coin reward, advances the saved day on a win,
// now and then asks for a store review, and shows a full-screen ad on every N-th win or loss. It also
// carries pause and resume, the main-menu and play-again buttons, and the revive offer after a loss while a
// rewarded video is ready. The game reaches it only through the game bridge, which relays results and
// score, day, cash and reward displays to the frame it registered.
//
// Counters that must be at least 1 are guarded: a RateCounter, LevelWinCounter or LevelLooseCounter below
// 1 skips that prompt or ad (the counters still advance), a ReviveCountdown below 1 offers no revive, and
// TotalSubLevels below 1 shows an empty sub-level bar.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/gdk/AdPlacements.h"
#include "kit/gdk/RewardData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_GamePlay : public engine::Component {
public:
    static constexpr const char* kDayPrefix = "Day: ";
    static constexpr const char* kGo = "GO";
    static constexpr const char* kNoPlayers = "No Players have been assigned in the inspector !";
    static constexpr const char* kNoPlayerAssigned = "No Player Assigned !";
    static constexpr const char* kGamePlayScene = "GamePlay";
    static constexpr int kExtraTimeSeconds = 30;

    // One selectable player character of the scene.
    struct PlayerAttributes {
        engine::Ref<engine::GameObject> PlayerObject;
        // The object's name, or "No Player Assigned !".
        std::string GetPlayerName() const;
    };
    struct SpawnPoint {
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation = engine::Quat::identity();
    };

    // Settings.
    bool DeactivateOnStart = false;
    std::vector<PlayerAttributes> Players;
    bool RandomSpawn = false;
    std::vector<SpawnPoint> SpawnPoints;
    int GameTime = 0;
    bool EnableStartCounter = false;
    bool EnableScoring = false;
    bool EnableSceneReload = false;
    int TotalSubLevels = 3;
    bool EnableRewardSystem = false;
    RewardData GameReward;
    bool EnableReviveSystem = false;
    int ReviveCountdown = 0;
    int RateCounter = 0;
    int FirstRateDisplayInterval = 2;
    int AfterRatingDisplayInterval = 10;
    float GameWinDelay = 0.0f;
    float GameLooseDelay = 0.0f;
    int LevelWinCounter = 3;
    int LevelLooseCounter = 3;
    // The scene's classroom simulation director; empty: the first one in the loaded scenes.
    engine::Ref<engine::Component> tsm;

    // Interface.
    engine::Ref<engine::GameObject> ScorePanel;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> DayText;
    engine::Ref<engine::Text> CashText;
    engine::Ref<engine::GameObject> SubLevelPanel;
    engine::Ref<engine::Text> SubCurrentLevel;
    engine::Ref<engine::Text> SubNextLevel;
    engine::Ref<engine::Image> SubLevelProgress;
    engine::Ref<engine::GameObject> StartCounterObject;
    engine::Ref<engine::Text> StartCounterText;
    engine::Ref<engine::GameObject> PauseDialogue;
    engine::Ref<engine::GameObject> ExitDialogue;
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::Text> RewardText;
    engine::Ref<engine::GameObject> GameWinDialogue;
    engine::Ref<engine::GameObject> GameWinTitleObject;
    engine::Ref<engine::GameObject> SubLevelWinTitleObject;
    engine::Ref<engine::GameObject> GameWinMenuButton;
    engine::Ref<engine::GameObject> GameWinNextButton;
    engine::Ref<engine::GameObject> GameLooseDialogue;
    engine::Ref<engine::GameObject> ReviveButton;
    engine::Ref<engine::Image> ReviveFill;

    // Run-time state.
    engine::Ref<engine::GameObject> currentPlayerObj;
    int currentPlayer = 0;
    int currentLevel = 1;
    int startCounter = 3;
    int currentSublevel = 0;
    int reviveCounter = 0;
    int rewardAmount = 0;
    int currentWinCounter = 0;
    int currentLooseCounter = 0;
    bool GameEnded = false;
    bool firstReviewAsked = false;
    std::optional<AdPlacements> pausePlacement;
    std::optional<AdPlacements> levelWinPlacement;
    std::optional<AdPlacements> levelFailedPlacement;

    // End the day as won or lost; ignored once the day has ended.
    void GameWin();
    void GameLoose();
    // Computes, pays, saves and shows the reward.
    void CalculateRewards(bool win);
    // Shows the amount without paying anything.
    void OverrideRewardsValue(int rewardVal);
    void UpdateScore();
    // The saved day and coins, as plain numbers.
    void UpdateDay();
    void UpdateCash();
    void PauseGame();
    void ResumeGame();
    void LoadMainMenu();
    void ReloadGame();
    void IncreaseTime();
    bool IsRewardsEnabled() const { return EnableRewardSystem; }
    void UserRatedApp();
    void UpdateSubLevelUI();
    bool IsSublevelCompleted();
    void ButtonPressedSFX();

    // The bridge's game-initialized handler: resets the day and its interface, shows the player; then
    // unsubscribes itself.
    void InitializeController();

    engine::Routine StartCounterRoutine();
    engine::Routine GameWinRoutine();
    engine::Routine GameLooseRoutine();
    engine::Routine ReviveCountdownRoutine();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void AskForReview();
    void ApplyReviewRule();
    void Unsubscribe();
    void ShowPlayer();

    bool initSubscribed_ = false;
    bool rateSubscribed_ = false;
};

}  // namespace OrvikInteractive::RozoVuvOze
