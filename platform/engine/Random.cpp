/*
 * Draws all numbers from one process-wide 64-bit Mersenne Twister, so each draw shifts what later
 * callers get. It starts from a fixed seed, and reseeding restarts the sequence.
 */
#include "platform/engine/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen(0x5eed);
    return gen;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Generator().seed(seed);
}

uint64_t Random::NextU64() {
    return Generator()();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits first, since the span can exceed an int. Range(-2, 3) has span 5, so r %
    // 5 gives 0..4 and the result -2..2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw uniform and independent of the standard library's distributions.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = Generator()();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
    // Dividing the top 32 bits by 2^32 - 1 makes 1.0 reachable.
    uint32_t r = static_cast<uint32_t>(Generator()() >> 32);
    return static_cast<float>(static_cast<double>(r) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
