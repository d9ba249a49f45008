#pragma once
// GDK_GamePlay frames a played day in the gameplay layer: it starts the day and ends it with the win or lose
// dialog, the reward and the saved day. The game reaches it only through the game bridge, which relays the
// results and the score, day, cash and reward displays to the frame of the loaded scene.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_GamePlay : public engine::Component {
public:
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> DayText;
    engine::Ref<engine::Text> CashText;
    engine::Ref<engine::Text> RewardText;

    bool GameEnded = false;

    // End the day as won or lost; ignored once the day has ended.
    void GameWin();
    void GameLoose();
    // Shows the amount without paying anything.
    void OverrideRewardsValue(int rewardVal);
    void UpdateScore();
    // The saved day and coins, as plain numbers.
    void UpdateDay();
    void UpdateCash();
    // Extended with the rest of its behaviour by its own component work.
};

}  // namespace OrvikInteractive::RozoVuvOze
