#include "kit/crosspromo/SubtractiveGenerator.h"

#include <cstdlib>
#include <limits>

namespace OrvikInteractive::OrvikAds {

namespace {

// The original works on 32-bit words that wrap silently; for seeds close to the modulus an intermediate
// difference can leave the range, so the wrap is made explicit (well defined since C++20).
int32_t Wrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

SubtractiveGenerator::SubtractiveGenerator(int32_t seed) {
    const int32_t subtraction =
        seed == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(seed);
    int32_t mj = kSeedConstant - subtraction;
    state_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        state_[ii] = mk;
        mk = Wrap(static_cast<int64_t>(mj) - mk);
        if (mk < 0) mk = Wrap(static_cast<int64_t>(mk) + kModulus);
        mj = state_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            state_[i] = Wrap(static_cast<int64_t>(state_[i]) - state_[1 + (i + 30) % 55]);
            if (state_[i] < 0) state_[i] = Wrap(static_cast<int64_t>(state_[i]) + kModulus);
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int32_t SubtractiveGenerator::Next() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    int32_t value = Wrap(static_cast<int64_t>(state_[inext_]) - state_[inextp_]);
    if (value == kModulus) --value;
    if (value < 0) value = Wrap(static_cast<int64_t>(value) + kModulus);
    state_[inext_] = value;
    return value;
}

int32_t SubtractiveGenerator::NextInRange(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const int64_t range = static_cast<int64_t>(maxExclusive) - minInclusive;
    // floor(Next() / kModulus × range) exactly: the product of two values below 2^32 fits in 64 bits, and
    // since the modulus is prime the quotient is never so close to a whole number that a floating-point
    // form could round across it, so this is the value every faithful implementation draws.
    const int64_t offset = (static_cast<int64_t>(Next()) * range) / kModulus;
    return static_cast<int32_t>(minInclusive + offset);
}

}  // namespace OrvikInteractive::OrvikAds
