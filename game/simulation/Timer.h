#pragma once
// Timer is the exam clock: a countdown in whole seconds of game time shown as "mm:ss". It follows the global
// time scale, so pausing the game (or the exam result dialog, which sets the scale to 0) freezes it. When it
// reaches zero it raises onCounterComplete once; the exam controller listens to that to show its result.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

// Signature of the clock's completion event: no arguments, no result.
using TIMER = engine::Event<>;

class Timer : public engine::Component {
public:
    static constexpr float kStepSeconds = 1.0f;

    TIMER onCounterComplete;
    float countdownValue = 0.0f;  // seconds
    engine::Ref<engine::Text> counterText;

    void Start() override;
    void StartCounter();
    engine::Routine StartCountdown();
    void UpdateTimerText(float value);

    // "mm:ss" for a number of seconds: minutes are whole minutes, seconds the remainder rounded to the nearest
    // whole second (halves to the even neighbour), so 59.6 reads 01:00. Below zero it reads 00:00.
    static std::string FormatClock(float seconds);

    float remainingSeconds() const { return currCountdownValue; }

private:
    float currCountdownValue = 0.0f;
    int32_t second = 0;
    int32_t minute = 0;
};
