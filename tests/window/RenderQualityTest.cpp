// What each graphics quality level switches in the renderer.
#include <gtest/gtest.h>

#include "platform/render/gl/RenderQuality.h"

using namespace engine;

TEST(RenderQualityTest, TheStartUpLevelsRunFromCheapToRich) {
    struct Case {
        int level;
        float scale;
        bool shadows;
        int shadowMap;
        int samples;
        int shadowRefresh;
    };
    const Case cases[] = {
        {0, 0.5f, false, 1024, 0, 2},   // Very Low
        {1, 0.75f, false, 1024, 0, 2},  // Low
        {2, 1.0f, true, 512, 0, 2},     // Medium, the start-up level
        {3, 1.0f, true, 2048, 2, 1},    // High
        {4, 1.0f, true, 2048, 4, 1},    // Very High
        {5, 1.0f, true, 4096, 8, 1},    // Ultra
    };
    // Floats are compared exactly, which works because 0.5, 0.75 and 1.0 have exact binary forms.
    for (const Case& c : cases) {
        const RenderQuality q = RenderQuality::ForLevel(c.level, 6);
        EXPECT_EQ(q.resolutionScale, c.scale) << c.level;
        EXPECT_EQ(q.shadows, c.shadows) << c.level;
        EXPECT_EQ(q.shadowMapSize, c.shadowMap) << c.level;
        EXPECT_EQ(q.msaaSamples, c.samples) << c.level;
        EXPECT_EQ(q.shadowRefreshFrames, c.shadowRefresh) << c.level;
    }
}

// Settings follow a level's place in its list, not its bare index: the first of two equals level 0
// of six, the last equals level 5. Indices outside the list move to the nearest end, so -3 reads
// as 0 and 99 as 5.
TEST(RenderQualityTest, OtherListsAreReadByPositionAndIndicesClamp) {
    EXPECT_EQ(RenderQuality::ForLevel(0, 2), RenderQuality::ForLevel(0, 6));
    EXPECT_EQ(RenderQuality::ForLevel(1, 2), RenderQuality::ForLevel(5, 6));
    EXPECT_EQ(RenderQuality::ForLevel(-3, 6), RenderQuality::ForLevel(0, 6));
    EXPECT_EQ(RenderQuality::ForLevel(99, 6), RenderQuality::ForLevel(5, 6));
    // In a list of one, the single level is both first and last; it counts as the last and gets
    // the richest settings.
    EXPECT_EQ(RenderQuality::ForLevel(0, 1), RenderQuality::ForLevel(5, 6));
}
