#pragma once
// The progress members are ints that a save file, edited or forged, may set to their limits. Sums over them
// stop at the limit rather than wrap round: a level of 2147483647 stays there on the next win instead of
// becoming -2147483648.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace OrvikInteractive::RozoVuvOze {

inline int SaturatedInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline int SaturatingAdd(int value, int amount) {
    return SaturatedInt(static_cast<std::int64_t>(value) + amount);
}

}  // namespace OrvikInteractive::RozoVuvOze
