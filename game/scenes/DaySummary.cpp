/*
 * Builds a two-line pay summary from the director's totals and the frame's reward, counting a
 * missing frame as zero.
 */
#include "game/scenes/DaySummary.h"

#include "game/simulation/TeacherSimulationManager.h"
#include "kit/gdk/GDK_GamePlay.h"

std::string DaySummary::Describe(int pay, int fullPay, int reward) {
    // Widening to 64 bits keeps the product from overflowing; 45 of 60 gives 75.
    const int percent = fullPay > 0 ? static_cast<int>(static_cast<int64_t>(pay) * 100 / fullPay) : 0;
    return "Class pay: " + std::to_string(pay) + " coins (" + std::to_string(percent) + "% of the task done well)\n" +
           "Day reward: " + std::to_string(reward) +
           " coins   Today: " + std::to_string(static_cast<int64_t>(pay) + reward) + " coins";
}

void DaySummary::Write() {
    if (!text || !director) return;
    const int reward = frame ? frame->rewardAmount : 0;
    text->text = Describe(director->CashEarned, director->totalCash, reward);
}
