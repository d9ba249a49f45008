#pragma once
// OrvikUtils holds the list operations of the cross-promotion rotation (a seeded shuffle that gives the
// same order for the same seed everywhere, and a swap) and the made-up rating the house-ad views show
// under a promoted game's name.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "kit/crosspromo/SubtractiveGenerator.h"

namespace OrvikInteractive::OrvikAds {

class OrvikUtils {
public:
    // Fisher-Yates from the front: for each i, swap with an index drawn from [i, size) by a
    // SubtractiveGenerator seeded with `seed`.
    template <class T>
    static void Shuffle(std::vector<T>& list, int seed) {
        SubtractiveGenerator generator(seed);
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) Swap(list, i, generator.NextInRange(i, count));
    }

    // Indices outside the list leave it unchanged.
    template <class T>
    static void Swap(std::vector<T>& list, int i, int j) {
        if (i < 0 || j < 0 || static_cast<size_t>(i) >= list.size() || static_cast<size_t>(j) >= list.size()) return;
        using std::swap;
        swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }

    // A star fill between 0.85 and 0.95, both ends possible, from the engine's shared generator.
    static float GetAppRatingFill();
    // A rating count such as "(45.3K)", for a count drawn from 1000 to 99999.
    static std::string GetAppRatingValue();
    // The text for one count: thousands cut (not rounded) to one decimal, e.g. 99999 -> "(99.9K)".
    static std::string FormatAppRatingValue(int count);

    static constexpr int kMinRatingCount = 1000;
    static constexpr int kMaxRatingCountExclusive = 100000;
};

}  // namespace OrvikInteractive::OrvikAds
