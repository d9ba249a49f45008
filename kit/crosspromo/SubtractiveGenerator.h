#pragma once
// SubtractiveGenerator is Knuth's subtractive pseudo-random generator in the form of Numerical Recipes'
// ran3, with the constants the kit's other implementations use: modulus 2147483647, seed constant
// 161803398, a 55-word state and a lag of 21. The cross-promotion rotation reshuffles its lists with it, and
// the order must come out the same on every device and in every build of the kit, so everything is integer
// arithmetic on 32-bit words with the wrap-around of the original, and the index draw is exact.
#include <array>
#include <cstdint>

namespace OrvikInteractive::OrvikAds {

class SubtractiveGenerator {
public:
    static constexpr int32_t kModulus = 2147483647;
    static constexpr int32_t kSeedConstant = 161803398;

    // Seeded with the absolute value of `seed` (the most negative int counts as the largest positive one).
    explicit SubtractiveGenerator(int32_t seed);

    // The next raw value, in [0, kModulus).
    int32_t Next();
    // i + floor(u × (maxExclusive − minInclusive)) with u = Next() / kModulus, computed without rounding;
    // minInclusive when the range is empty.
    int32_t NextInRange(int32_t minInclusive, int32_t maxExclusive);

private:
    std::array<int32_t, 56> state_{};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace OrvikInteractive::OrvikAds
