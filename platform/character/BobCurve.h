#pragma once
// A looping curve through (time, value) keys, smoothed between keys with a cubic Hermite segment whose
// tangents come from the neighbouring keys. The head bob walks along it once per stride.
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct BobKey {
    float time = 0.0f;
    float value = 0.0f;
};

class BobCurve {
public:
    // The default stride shape: up, level, down, level over two seconds.
    BobCurve();
    explicit BobCurve(std::vector<BobKey> keys);

    // Keys are kept sorted by time; an empty curve evaluates to 0.
    void SetKeys(std::vector<BobKey> keys);
    const std::vector<BobKey>& keys() const { return keys_; }
    // The time of the last key (the length of one loop when the first key is at 0).
    float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    // Values before the first key and after the last are those keys' values.
    float Evaluate(float time) const;

private:
    std::vector<BobKey> keys_;
};

}  // namespace engine
