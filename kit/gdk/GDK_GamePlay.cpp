/*
 * Runs the on-screen side of one day of play, from the first reset to the win or lose dialog.
 * Enabling the frame subscribes it to the bridge, whose initialise event resets panels, counters
 * and player from the save record before the ads and the director hear of the day. The first win
 * or loss sets GameEnded, which shuts out a second result, and coroutines then show the dialog,
 * pay the reward and space out the ads. Score and play count live in the bridge.
 */
#include "kit/gdk/GDK_GamePlay.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_AdsBridge.h"
#include "kit/gdk/GDK_GameBridge.h"
#include "kit/gdk/GDK_InterfaceController.h"
#include "kit/gdk/GDK_RatingPlugin.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaturatingInt.h"
#include "kit/gdk/SaveData.h"
#include "kit/gdk/ScreenPlacements.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace OrvikInteractive::RozoVuvOze {

using Shared::PlacementNames;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

// Whether the `count`-th event (from 0) is one of every `every`; never for an interval below 1.
bool OnEvery(int count, int every) {
    return every >= 1 && count % every == 0;
}

void ShowPlacement(const std::optional<AdPlacements>& placement, PlacementNames name) {
    if (placement)
        GDK_AdsBridge::Current().ShowAds(*placement);
    else
        ScreenPlacements::WarnMissing(name);
}

void PlaySound(SoundType type) {
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->PlaySingleSFX(type);
}

}  // namespace

std::string GDK_GamePlay::PlayerAttributes::GetPlayerName() const {
    if (engine::GameObject* go = PlayerObject.get()) return go->name;
    return kNoPlayerAssigned;
}

// ---------------------------------------------------------------- start of the day

void GDK_GamePlay::OnEnable() {
    pausePlacement = GDKSettings::GetPlacementByName(PlacementNames::PauseScreen);
    levelWinPlacement = GDKSettings::GetPlacementByName(PlacementNames::LevelComplete);
    levelFailedPlacement = GDKSettings::GetPlacementByName(PlacementNames::LevelFailed);

    GDK_GameBridge& bridge = GDK_GameBridge::Current();
    // Subscribing must come before InitializeGame, which raises the event: InitializeController
    // runs in response and sets currentLevel, which the level events below report.
    bridge.OnGameInitialized().Add(this, &GDK_GamePlay::InitializeController);
    initSubscribed_ = true;
    bridge.InitializeGame();
    bridge.InitializeGC();

    GDK_AdsBridge& ads = GDK_AdsBridge::Current();
    ads.HideBanner();
    // Clears the controller's Initialized and fades out to the gameplay track over its fade duration.
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    ads.LevelStartEvent(currentLevel);
    ads.SceneLoadEvent(kGamePlayScene, currentLevel);

    GDK_RatingPlugin::OnRateUsPressed().Add(this, &GDK_GamePlay::UserRatedApp);
    rateSubscribed_ = true;

    if (!bridge.StartGame(tsm.get()))
        engine::Log::Warning("GDK_GamePlay: no classroom simulation director to start the day in");
}

void GDK_GamePlay::OnDisable() {
    Unsubscribe();
    if (rateSubscribed_) GDK_RatingPlugin::OnRateUsPressed().Remove(this, &GDK_GamePlay::UserRatedApp);
    rateSubscribed_ = false;
}

void GDK_GamePlay::OnDestroy() {
    OnDisable();
}

void GDK_GamePlay::Unsubscribe() {
    // Without the flag a late call would reach Current(), which needs a running engine and may
    // create the kit's own bridge just to leave it.
    if (initSubscribed_)
        GDK_GameBridge::Current().OnGameInitialized().Remove(this, &GDK_GamePlay::InitializeController);
    initSubscribed_ = false;
}

void GDK_GamePlay::InitializeController() {
    // Unsubscribing first makes this a single reset per enable: InitializeGame raises the event
    // every time, and a later one would otherwise wipe the score and reopen a finished day.
    Unsubscribe();
    GDK_GameBridge& bridge = GDK_GameBridge::Current();
    auto record = SaveData::Instance();

    bridge.Score() = 0;
    startCounter = 3;
    rewardAmount = 0;
    currentSublevel = record ? record->SubLevel : 0;
    GameEnded = false;
    currentLevel = record ? record->Level : 1;
    currentPlayer = bridge.CurrentPlayer();

    for (auto* panel : {&PauseDialogue, &ExitDialogue, &GameLooseDialogue, &GameWinDialogue, &ReviveButton,
                        &RewardPanel, &GameWinTitleObject, &SubLevelWinTitleObject})
        SetShown(*panel, false);
    SetText(DayText, kDayPrefix + std::to_string(currentLevel));
    SetText(CashText, std::to_string(record ? record->Coins : 0));
    SetShown(GameWinMenuButton, true);
    SetShown(GameWinNextButton, true);
    if (EnableStartCounter) {
        SetShown(StartCounterObject, true);
        StartCoroutine(StartCounterRoutine());
    } else {
        SetShown(StartCounterObject, false);
    }
    SetShown(ScorePanel, EnableScoring);

    ShowPlayer();
}

void GDK_GamePlay::ShowPlayer() {
    if (Players.empty()) {
        engine::Log::Error(kNoPlayers);
        return;
    }
    // The index comes from the bridge and may not fit this list: with 3 players, 3 or -1 falls
    // back to 0. Only the frame's copy changes; the bridge keeps its value.
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(Players.size())) {
        engine::Log::Warning("GDK_GamePlay: player " + std::to_string(currentPlayer) + " is not one of the " +
                             std::to_string(Players.size()) + " players, showing the first");
        currentPlayer = 0;
    }
    if (DeactivateOnStart)
        for (const auto& player : Players) SetShown(player.PlayerObject, false);
    currentPlayerObj = Players[static_cast<size_t>(currentPlayer)].PlayerObject;
    SetShown(currentPlayerObj, true);

    if (RandomSpawn && !SpawnPoints.empty() && currentPlayerObj) {
        const auto& spawn =
            SpawnPoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(SpawnPoints.size())))];
        currentPlayerObj->transform()->SetPositionAndRotation(spawn.position, spawn.rotation);
    }
}

engine::Routine GDK_GamePlay::StartCounterRoutine() {
    startCounter = 3;
    SetText(StartCounterText, std::to_string(startCounter));
    PlaySound(SoundType::CountDown);
    // v is the count before the decrement, so the label reads 3 at once, 2 after one second, 1
    // after two and kGo after three; after four the counter is hidden and the bridge is told. The
    // waits use real time, so the game's time scale does not stretch them.
    for (;;) {
        co_await engine::WaitForSecondsRealtime{1.0f};
        const int v = startCounter--;
        if (v == 1) {
            SetText(StartCounterText, kGo);
        } else if (v == 2 || v == 3) {
            SetText(StartCounterText, std::to_string(startCounter));
            PlaySound(SoundType::CountDown);
        } else if (v == 0) {
            SetShown(StartCounterObject, false);
            GDK_GameBridge::Current().StartCounterComplete();
            co_return;
        }
    }
}

// ---------------------------------------------------------------- end of the day

void GDK_GamePlay::GameWin() {
    if (GameEnded) return;
    GameEnded = true;
    ApplyReviewRule();
    GDK_AdsBridge::Current().LevelCompletedEvent(currentLevel);
    StartCoroutine(GameWinRoutine());
}

// Decides on a win whether to ask, using the play count before this win is added. A nonzero
// interval in the save record rules, else RateCounter once a first request was made, else
// FirstRateDisplayInterval. Losses advance the count too, in GameLoose, but do not ask.
void GDK_GamePlay::ApplyReviewRule() {
    GDK_GameBridge& bridge = GDK_GameBridge::Current();
    if (bridge.dontShowRateUsInSession()) return;
    int32_t& playCount = bridge.PlayCount();
    auto record = SaveData::Instance();
    const int saved = record ? record->RateCounter : 0;
    // An interval of 5 asks at counts 4, 9 and 14. A negative one never asks, since the remainder
    // of a count from 0 up is not negative; widening before subtracting 1 keeps the lowest int
    // from overflowing.
    if (saved != 0) {
        // The saved interval is outside the digest, so any int may stand there.
        if (playCount % saved == static_cast<int64_t>(saved) - 1) AskForReview();
    } else if (firstReviewAsked) {
        if (RateCounter >= 1 && playCount % RateCounter == RateCounter - 1) AskForReview();
    } else if (playCount == FirstRateDisplayInterval - 1) {
        AskForReview();
        firstReviewAsked = true;
        // Becomes 0 with the increment below, so the next interval is counted afresh: a
        // FirstRateDisplayInterval of 3 asks at count 2, then the count restarts.
        playCount = -1;
    }
    playCount += 1;
}

void GDK_GamePlay::AskForReview() {
    GDK_RatingPlugin::RequestReview();
}

engine::Routine GDK_GamePlay::GameWinRoutine() {
    co_await engine::WaitForSeconds{GameWinDelay};
    SetShown(GameWinDialogue, true);
    PlaySound(SoundType::LevelComplete);
    // Only the record moves to the next level. currentLevel stays at the day just won, so a reward
    // by level is still worked out from that day.
    if (auto record = SaveData::Instance()) record->Level = SaturatingAdd(record->Level, 1);
    if (EnableRewardSystem) CalculateRewards(true);
    GDK_SaveSystem::SaveProgress();
    // The counter is tested before it grows, so with a LevelWinCounter of 3 the ad comes at counts
    // 0, 3 and 6; an interval of 0 turns it off.
    if (OnEvery(currentWinCounter, LevelWinCounter)) ShowPlacement(levelWinPlacement, PlacementNames::LevelComplete);
    currentWinCounter += 1;
}

void GDK_GamePlay::GameLoose() {
    if (GameEnded) return;
    GameEnded = true;
    StartCoroutine(GameLooseRoutine());
    // Requiring at least 1 also keeps the countdown routine from dividing by a ReviveCountdown of
    // zero.
    if (EnableReviveSystem && ReviveCountdown >= 1 && GDK_AdsBridge::Current().IsRewardVideoAvailable()) {
        SetShown(ReviveButton, true);
        StartCoroutine(ReviveCountdownRoutine());
    } else {
        SetShown(ReviveButton, false);
    }
    GDK_GameBridge::Current().PlayCount() += 1;
    GDK_AdsBridge::Current().LevelFailedEvent(currentLevel);
}

engine::Routine GDK_GamePlay::GameLooseRoutine() {
    co_await engine::WaitForSeconds{GameLooseDelay};
    SetShown(GameLooseDialogue, true);
    PlaySound(SoundType::LevelFailed);
    if (EnableRewardSystem) CalculateRewards(false);
    if (OnEvery(currentLooseCounter, LevelLooseCounter))
        ShowPlacement(levelFailedPlacement, PlacementNames::LevelFailed);
    currentLooseCounter += 1;
}

engine::Routine GDK_GamePlay::ReviveCountdownRoutine() {
    reviveCounter = ReviveCountdown;
    if (ReviveFill) ReviveFill->SetFillAmount(1.0f);
    // Runs one second past empty: a ReviveCountdown of 5 steps the fill through 0.8, 0.6, 0.4, 0.2
    // and 0 in five seconds, and the sixth brings the counter to -1, which ends the loop and hides
    // the button.
    while (reviveCounter > -1) {
        co_await engine::WaitForSeconds{1.0f};
        reviveCounter -= 1;
        if (reviveCounter >= 0 && ReviveFill)
            ReviveFill->SetFillAmount(static_cast<float>(reviveCounter) / static_cast<float>(ReviveCountdown));
    }
    SetShown(ReviveButton, false);
}

// A loss pays the bare BaseAmount; a win multiplies it by the level played or by the score. With a
// BaseAmount of 50, winning level 4 pays 200 and losing it pays 50. The product is formed in 64
// bits and then clamped, so a huge score cannot wrap into a negative reward.
void GDK_GamePlay::CalculateRewards(bool win) {
    int64_t amount = GameReward.BaseAmount;
    if (win) {
        const int64_t multiplier = GameReward.MultiplierCondition == RewardMultipliers::Level
                                       ? currentLevel
                                       : GDK_GameBridge::Current().Score();
        amount *= multiplier;
    }
    rewardAmount = SaturatedInt(amount);
    if (auto record = SaveData::Instance()) {
        record->Coins = SaturatingAdd(record->Coins, rewardAmount);
        GDK_SaveSystem::SaveProgress();
    }
    SetText(RewardText, std::to_string(rewardAmount));
    SetShown(RewardPanel, true);
}

// ---------------------------------------------------------------- displays

void GDK_GamePlay::OverrideRewardsValue(int rewardVal) {
    // Changes the label only: rewardAmount and the saved coins keep what CalculateRewards gave
    // them.
    SetText(RewardText, std::to_string(rewardVal));
}

void GDK_GamePlay::UpdateScore() {
    SetText(ScoreText, std::to_string(GDK_GameBridge::Current().Score()));
}

void GDK_GamePlay::UpdateDay() {
    if (auto record = SaveData::Instance()) SetText(DayText, std::to_string(record->Level));
}

void GDK_GamePlay::UpdateCash() {
    if (auto record = SaveData::Instance()) SetText(CashText, std::to_string(record->Coins));
}

void GDK_GamePlay::UpdateSubLevelUI() {
    const int level = SaveData::Instance() ? SaveData::Instance()->Level : currentLevel;
    SetText(SubCurrentLevel, std::to_string(level));
    SetText(SubNextLevel, std::to_string(SaturatingAdd(level, 1)));
    // Sublevel 2 of 5 fills 0.4; a total below 1 shows an empty bar instead of dividing by zero.
    if (SubLevelProgress)
        SubLevelProgress->SetFillAmount(
            TotalSubLevels >= 1 ? static_cast<float>(currentSublevel) / static_cast<float>(TotalSubLevels) : 0.0f);
}

// True while currentSublevel differs from the total. At the total it returns false and sets the
// record's sublevel back to 0, without saving the record here.
bool GDK_GamePlay::IsSublevelCompleted() {
    if (currentSublevel != TotalSubLevels) return true;
    if (auto record = SaveData::Instance()) record->SubLevel = 0;
    return false;
}

// ---------------------------------------------------------------- buttons

void GDK_GamePlay::PauseGame() {
    ShowPlacement(pausePlacement, PlacementNames::PauseScreen);
    ButtonPressedSFX();
    SetShown(PauseDialogue, true);
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->PauseMusicLoop();
    engine::Time::SetTimeScale(GDKSettings::GetPauseTimeScale());
}

void GDK_GamePlay::ResumeGame() {
    // Goes back to the configured default scale, not to whatever scale was in force before the
    // pause.
    engine::Time::SetTimeScale(GDKSettings::GetDefaultTimeScale());
    ButtonPressedSFX();
    SetShown(PauseDialogue, false);
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->ResumMusicLoop();
}

void GDK_GamePlay::LoadMainMenu() {
    if (GDK_InterfaceController* layers = GDK_InterfaceController::Instance())
        layers->StartMainMenu(Scenes::GamePlay);
    else
        engine::Log::Warning("GDK_GamePlay: no GDK_InterfaceController to return to the menu with");
}

void GDK_GamePlay::ReloadGame() {
    GDK_GameBridge::Current().ReloadGame() = true;
    if (GDK_InterfaceController* layers = GDK_InterfaceController::Instance())
        layers->ReloadGamePlay(EnableSceneReload);
    else
        engine::Log::Warning("GDK_GamePlay: no GDK_InterfaceController to reload the game with");
}

void GDK_GamePlay::IncreaseTime() {
    GameTime += kExtraTimeSeconds;
}

void GDK_GamePlay::UserRatedApp() {
    if (auto record = SaveData::Instance()) {
        // A nonzero value here becomes the saved interval that ApplyReviewRule puts ahead of its
        // other two, so after a rating the requests follow this pace.
        record->RateCounter = AfterRatingDisplayInterval;
        GDK_SaveSystem::SaveProgress();
    }
}

void GDK_GamePlay::ButtonPressedSFX() {
    PlaySound(SoundType::ButtonPressed);
}

}  // namespace OrvikInteractive::RozoVuvOze
