/*
 * Counts down in fixed steps and turns the remaining seconds into clock text. StartCounter
 * launches the coroutine, which lowers the value, refreshes the text after each step and raises
 * the event once the loop ends. The live text and FormatClock share Split and Format, so they
 * round alike.
 */
#include "game/simulation/Timer.h"

#include <cmath>
#include <cstdio>

namespace {
struct ClockParts {
    int32_t minute = 0;
    int32_t second = 0;
};

ClockParts Split(float value) {
    // A countdown that does not land on zero exactly steps past it; the clock never shows negative time.
    if (!(value > 0.0f)) return {};
    ClockParts p;
    p.minute = static_cast<int32_t>(std::floor(value / 60.0f));
    // For 125.4 this gives 2 minutes and 5 seconds. For 59.6 the remainder rounds up to 60, which
    // the carry below turns into 01:00 instead of 00:60.
    p.second = static_cast<int32_t>(std::nearbyint(std::fmod(value, 60.0f)));  // ties to even
    if (p.second == 60) {
        p.second = 0;
        p.minute += 1;
    }
    return p;
}

std::string Format(const ClockParts& p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(p.minute), static_cast<int>(p.second));
    return buffer;
}
}  // namespace

void Timer::Start() {
    UpdateTimerText(countdownValue);
}

void Timer::StartCounter() {
    StartCoroutine(StartCountdown());
}

// A start value of 2.5 shows 00:02, 00:00 and 00:00 and completes after three steps. Zero or less
// skips the loop and raises the event without waiting.
engine::Routine Timer::StartCountdown() {
    currCountdownValue = countdownValue;
    while (currCountdownValue > 0.0f) {
        co_await engine::WaitForSeconds{kStepSeconds};
        currCountdownValue -= kStepSeconds;
        UpdateTimerText(currCountdownValue);
    }
    onCounterComplete.Invoke();
}

void Timer::UpdateTimerText(float value) {
    ClockParts p = Split(value);
    minute = p.minute;
    second = p.second;
    if (counterText) counterText->text = Format(p);
}

std::string Timer::FormatClock(float seconds) {
    return Format(Split(seconds));
}
