// The level a figure is drawn at from the size of its head on screen, and how it holds a level near a
// threshold instead of flipping every frame.
#include <gtest/gtest.h>

#include "platform/render/figures/FigureDetail.h"

using namespace engine;

TEST(FigureDetailTest, ChoosesByHeadSizeAndHoldsALevelAcrossAThreshold) {
    using L = FigureDetail::Level;
    const float fine = FigureDetail::kFinePixels, medium = FigureDetail::kMediumPixels;
    const float margin = FigureDetail::kMargin;
    struct Case {
        float pixels;
        L current, expected;
    };
    const Case cases[] = {
        // Clearly inside a band: that band's level, whatever was drawn before.
        {fine * 2, L::kCoarse, L::kFine},
        {(fine + medium) / 2, L::kFine, L::kMedium},
        {(fine + medium) / 2, L::kCoarse, L::kMedium},
        {medium / 2, L::kFine, L::kCoarse},
        // Just past a threshold, within the margin: the level held so far stays.
        {fine * 0.98f, L::kFine, L::kFine},
        {fine * 1.02f, L::kMedium, L::kMedium},
        {medium * 0.98f, L::kMedium, L::kMedium},
        {medium * 1.02f, L::kCoarse, L::kCoarse},
        // Past the margin: it changes.
        {fine / margin * 0.98f, L::kFine, L::kMedium},
        {fine * margin * 1.02f, L::kMedium, L::kFine},
        {medium / margin * 0.98f, L::kMedium, L::kCoarse},
        {medium * margin * 1.02f, L::kCoarse, L::kMedium},
        // A jump across a whole band is not held back by the level two bands away.
        {medium / margin * 0.98f, L::kFine, L::kCoarse},
        {fine * margin * 1.02f, L::kCoarse, L::kFine},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FigureDetail::Choose(c.pixels, c.current), c.expected)
            << c.pixels << " px, drawn at level " << c.current;
}

TEST(FigureDetailTest, AHeadSwayingAtAThresholdKeepsItsLevel) {
    FigureDetail::Level level = FigureDetail::kFine;
    for (int frame = 0; frame < 100; ++frame) {
        const float pixels = FigureDetail::kFinePixels * (frame % 2 ? 1.05f : 0.95f);
        const FigureDetail::Level next = FigureDetail::Choose(pixels, level);
        EXPECT_EQ(next, level) << "frame " << frame;
        level = next;
    }
}
