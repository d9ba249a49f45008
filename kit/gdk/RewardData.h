#pragma once
// The coin reward a played day pays (the gameplay frame's GameReward) and the currency kinds the kit's
// store prices items in. A win pays BaseAmount times the day number or the score, as MultiplierCondition
// says, and a loss pays BaseAmount; the reward is always coins. RewardType and EnableRewardMultiplier are
// carried for the scene's own use and do not change the payment.
#include <array>

#include "kit/shared/EnumNames.h"

namespace OrvikInteractive::RozoVuvOze {

enum class CurrencyTypes { Coins = 0, Other = 1 };

enum class RewardMultipliers { Level = 0, Score = 1 };

struct RewardData {
    CurrencyTypes RewardType = CurrencyTypes::Coins;
    int BaseAmount = 0;
    bool EnableRewardMultiplier = false;
    RewardMultipliers MultiplierCondition = RewardMultipliers::Level;

    bool IsMultiplierEnabled() const { return EnableRewardMultiplier; }
};

}  // namespace OrvikInteractive::RozoVuvOze

namespace OrvikInteractive::Shared {

template <>
struct EnumTable<RozoVuvOze::CurrencyTypes> {
    static constexpr std::array<EnumMember<RozoVuvOze::CurrencyTypes>, 2> members{{
        {"Coins", RozoVuvOze::CurrencyTypes::Coins},
        {"Other", RozoVuvOze::CurrencyTypes::Other},
    }};
};

template <>
struct EnumTable<RozoVuvOze::RewardMultipliers> {
    static constexpr std::array<EnumMember<RozoVuvOze::RewardMultipliers>, 2> members{{
        {"Level", RozoVuvOze::RewardMultipliers::Level},
        {"Score", RozoVuvOze::RewardMultipliers::Score},
    }};
};

}  // namespace OrvikInteractive::Shared
