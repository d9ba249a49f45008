#pragma once
// The engine's shared random generator. Integer ranges are [min, max), float ranges [min, max]. Seeded from
// the command line so that a whole run can be repeated.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static uint64_t NextU64();
};

}  // namespace engine
