/*
 * Moves the offset out and back with one loop for each half, yielding until the next frame after
 * every change.
 */
#include "platform/character/LerpControlledBob.h"

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace engine {

Routine LerpControlledBob::DoBobCycle() {
    // Negated so that a NaN duration exits here too.
    if (!(BobDuration > 0.0f)) {
        offset_ = 0.0f;
        co_return;
    }
    float t = 0.0f;
    while (t < BobDuration) {
        offset_ = Mathf::Lerp(0.0f, BobAmount, t / BobDuration);
        t += Time::deltaTime();
        co_await NextFrame{};
    }
    t = 0.0f;
    while (t < BobDuration) {
        offset_ = Mathf::Lerp(BobAmount, 0.0f, t / BobDuration);
        t += Time::deltaTime();
        co_await NextFrame{};
    }
    // The last pass of the loop stops short of zero.
    offset_ = 0.0f;
}

}  // namespace engine
