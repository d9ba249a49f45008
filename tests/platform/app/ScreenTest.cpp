/*
 * Checks the static Screen state, which is reset around each test: its defaults, how automatic
 * rotation resolves to a concrete orientation, and that bad input leaves everything as it was.
 */
#include "platform/app/Screen.h"

#include <gtest/gtest.h>

#include "tests/platform/storage/TestFolder.h"

namespace engine {
namespace {

using testing::LogCapture;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, LandscapeAt1280By720UntilToldOtherwise) {
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Landscape);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 720);
}

TEST_F(ScreenTest, AutoRotationFollowsTheShapeOfTheScreen) {
    // Reading the orientation back gives a resolved value, not AutoRotation: 1280 by 720 is wider
    // than high, so LandscapeLeft, and 1080 by 1920 gives Portrait.
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

TEST_F(ScreenTest, NonsenseIsIgnored) {
    LogCapture log;
    Screen::SetSize(0, 600);
    // A size is refused as a whole: the valid 800 is not kept when the height is bad.
    Screen::SetSize(800, -1);
    Screen::SetOrientation(static_cast<ScreenOrientation>(42));
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Landscape);
    EXPECT_EQ(log.Count("Screen: ignoring"), 3);
}

}  // namespace
}  // namespace engine
