/*
 * Keeps a key list sorted by time and evaluates it as a piecewise cubic: Evaluate finds the two
 * keys around the time and blends them with slopes taken from their neighbours.
 */
#include "platform/character/BobCurve.h"

#include <algorithm>

namespace engine {

BobCurve::BobCurve() : BobCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}, {1.5f, -1.0f}, {2.0f, 0.0f}}) {}

BobCurve::BobCurve(std::vector<BobKey> keys) {
    SetKeys(std::move(keys));
}

void BobCurve::SetKeys(std::vector<BobKey> keys) {
    // Evaluate's search needs this order. Keys with equal times keep their given order, so such a
    // pair acts as a sudden jump.
    std::stable_sort(keys.begin(), keys.end(), [](const BobKey& a, const BobKey& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

float BobCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    size_t i = 1;
    while (keys_[i].time < time) ++i;
    const BobKey& a = keys_[i - 1];
    const BobKey& b = keys_[i];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // Catmull-Rom style slopes from the neighbours; the end keys are flat.
    auto slope = [&](size_t k) {
        if (k == 0 || k + 1 >= keys_.size()) return 0.0f;
        const float dt = keys_[k + 1].time - keys_[k - 1].time;
        return dt > 0.0f ? (keys_[k + 1].value - keys_[k - 1].value) / dt : 0.0f;
    };
    // Slopes are per unit of time, so they are scaled to the segment. With the default keys, time
    // 0.75 gives m0 = 0, m1 = -1 and t = 0.5, hence 0.625.
    const float m0 = slope(i - 1) * span;
    const float m1 = slope(i) * span;
    const float t = (time - a.time) / span;
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * m1;
}

}  // namespace engine
