#include "kit/gdk/GDK_GamePlay.h"

#include <string>

#include "kit/gdk/SaveData.h"

namespace OrvikInteractive::RozoVuvOze {

void GDK_GamePlay::GameWin() {
    if (GameEnded) return;
    GameEnded = true;
    // Extended with the rest of its behaviour by its own component work.
}

void GDK_GamePlay::GameLoose() {
    if (GameEnded) return;
    GameEnded = true;
    // Extended with the rest of its behaviour by its own component work.
}

void GDK_GamePlay::OverrideRewardsValue(int rewardVal) {
    if (RewardText) RewardText->text = std::to_string(rewardVal);
}

void GDK_GamePlay::UpdateScore() {
    // Extended with the rest of its behaviour by its own component work.
}

void GDK_GamePlay::UpdateDay() {
    auto record = SaveData::Instance();
    if (DayText && record) DayText->text = std::to_string(record->Level);
}

void GDK_GamePlay::UpdateCash() {
    auto record = SaveData::Instance();
    if (CashText && record) CashText->text = std::to_string(record->Coins);
}

}  // namespace OrvikInteractive::RozoVuvOze
