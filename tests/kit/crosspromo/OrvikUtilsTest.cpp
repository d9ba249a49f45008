// The seeded shuffle must give the order every other build of the kit gives for the same seed, so the
// generator is checked against the subtractive generator's published outputs and the shuffles against fixed
// orders; the rating texts are checked for the cut (not rounded) tenths.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

#include "kit/crosspromo/OrvikUtils.h"
#include "kit/crosspromo/SubtractiveGenerator.h"
#include "platform/engine/Random.h"

using OrvikInteractive::OrvikAds::OrvikUtils;
using OrvikInteractive::OrvikAds::SubtractiveGenerator;

namespace {

// Builds a new generator on each call, so the list begins with the first value the seed gives and
// two calls with one seed can be compared directly.
std::vector<int> FirstValues(int seed, int count) {
    SubtractiveGenerator generator(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(generator.Next());
    return values;
}

// Shuffles the numbers 0 to size - 1, so the number found at a position tells which original index
// landed there. A size of 0 gives an empty list.
std::vector<int> Shuffled(int size, int seed) {
    std::vector<int> list(static_cast<size_t>(size));
    std::iota(list.begin(), list.end(), 0);
    OrvikUtils::Shuffle(list, seed);
    return list;
}

}  // namespace

TEST(SubtractiveGenerator, GivesTheReferenceSequencesOfTheKnownSeeds) {
    EXPECT_EQ(FirstValues(0, 5), (std::vector<int>{1559595546, 1755192844, 1649316166, 1198642031, 442452829}));
    EXPECT_EQ(FirstValues(1, 5), (std::vector<int>{534011718, 237820880, 1002897798, 1657007234, 1412011072}));
    EXPECT_EQ(FirstValues(42, 3), (std::vector<int>{1434747710, 302596119, 269548474}));
    EXPECT_EQ(FirstValues(-42, 3), FirstValues(42, 3)) << "seeded with the absolute value";
    // INT_MIN has no positive counterpart in an int, so its absolute value cannot be taken
    // directly; it has to give the sequence of INT_MAX.
    EXPECT_EQ(FirstValues(INT_MIN, 3), FirstValues(INT_MAX, 3));
}

TEST(SubtractiveGenerator, RangeDrawsStayInsideTheirBoundsForExtremeSeeds) {
    for (int seed : {0, 161803398, 161803399, INT_MAX, INT_MIN}) {
        SubtractiveGenerator generator(seed);
        for (int i = 0; i < 2000; ++i) {
            // The upper bound is exclusive: a draw may be 3 to 9 but not 10, so it can serve as an
            // index below a size.
            const int value = generator.NextInRange(3, 10);
            ASSERT_GE(value, 3);
            ASSERT_LT(value, 10);
        }
        // An empty range gives back its lower bound, here from a generator that has already made
        // 2000 draws.
        EXPECT_EQ(generator.NextInRange(5, 5), 5);
    }
}

TEST(OrvikUtilsShuffle, GivesTheFixedOrderOfEachSeed) {
    // The row index is the seed. Row 0 starts with 7, so seed 0 moves element 7 to the front.
    const std::vector<std::vector<int>> expected = {
        {7, 8, 1, 6, 5, 0, 9, 2, 3, 4}, {2, 1, 5, 8, 7, 4, 0, 9, 3, 6}, {7, 4, 3, 9, 1, 6, 2, 8, 0, 5},
        {2, 7, 8, 4, 1, 5, 3, 9, 0, 6}, {8, 9, 6, 5, 4, 3, 0, 2, 7, 1}, {3, 0, 4, 7, 6, 9, 2, 5, 1, 8},
        {8, 6, 9, 0, 2, 4, 3, 1, 5, 7}, {3, 8, 7, 0, 6, 1, 4, 9, 2, 5},
    };
    for (size_t seed = 0; seed < expected.size(); ++seed)
        EXPECT_EQ(Shuffled(10, static_cast<int>(seed)), expected[seed]) << "seed " << seed;
    // Two elements: seeds alternate between swapping and keeping, starting with a swap at seed 0.
    for (int seed = 0; seed < 8; ++seed)
        EXPECT_EQ(Shuffled(2, seed), seed % 2 == 0 ? (std::vector<int>{1, 0}) : (std::vector<int>{0, 1}));
}

TEST(OrvikUtilsShuffle, IsAPermutationForAnyLengthAndElementType) {
    // Sorting the shuffled list must restore 0 to size - 1, which fails if an element was lost or
    // doubled. Sizes 0 and 1 leave nothing to exchange.
    for (int size : {0, 1, 3, 55, 200}) {
        std::vector<int> list = Shuffled(size, 99);
        std::sort(list.begin(), list.end());
        std::vector<int> sorted(static_cast<size_t>(size));
        std::iota(sorted.begin(), sorted.end(), 0);
        EXPECT_EQ(list, sorted);
    }
    std::vector<std::string> names{"a", "b", "c", "d"};
    std::vector<std::string> again = names;
    OrvikUtils::Shuffle(names, 3);
    OrvikUtils::Shuffle(again, 3);
    EXPECT_EQ(names, again);
}

TEST(OrvikUtilsSwap, ExchangesInsideTheListAndIgnoresIndicesOutsideIt) {
    std::vector<int> list{1, 2, 3};
    OrvikUtils::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    // One bad index is enough to leave the whole list alone: -1 lies before the start, and 3
    // equals the size, one past the last element.
    OrvikUtils::Swap(list, -1, 1);
    OrvikUtils::Swap(list, 1, 3);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

TEST(OrvikUtilsRating, CountTextCutsToOneDecimalOfThousands) {
    // 99999 is 99.999 thousands and gives 99.9 where rounding would give 100.0; 1099 likewise
    // gives 1.0 and not 1.1.
    const std::pair<int, const char*> cases[] = {
        {1000, "(1.0K)"},   {45321, "(45.3K)"}, {99999, "(99.9K)"},
        {45300, "(45.3K)"}, {1099, "(1.0K)"},   {10050, "(10.0K)"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(OrvikUtils::FormatAppRatingValue(count), text) << count;
}

TEST(OrvikUtilsRating, DrawsStayInsideTheirRanges) {
    engine::Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        const float fill = OrvikUtils::GetAppRatingFill();
        ASSERT_GE(fill, 0.85f);
        ASSERT_LE(fill, 0.95f);
        std::smatch match;
        // The match keeps iterators into this string, so it must be a named variable that lives
        // until match[1] is read.
        const std::string value = OrvikUtils::GetAppRatingValue();
        ASSERT_TRUE(std::regex_match(value, match, std::regex(R"(\((\d{1,2})\.\dK\))"))) << value;
        const int thousands = std::stoi(match[1]);
        ASSERT_GE(thousands, 1);
        ASSERT_LE(thousands, 99);
    }
}
