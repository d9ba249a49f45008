/*
 * Drives the static QualitySettings through steps, direct sets and list replacement, and compares
 * the notifications that result. The fixture's listener appends each (level, expensive) pair to
 * changes, so a test can tell a real change from a call that had no effect. Levels are indices
 * into the list of names, and the tests start from index 2 after Reset.
 */
#include "platform/app/QualitySettings.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/storage/TestFolder.h"

namespace engine {
namespace {

using testing::LogCapture;

class QualitySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QualitySettings::Reset();
        // The listener captures this fixture and its id is not kept, so the fixture relies on
        // Reset in TearDown to drop it before the object dies.
        QualitySettings::AddChangeListener([this](int level, bool expensive) {
            changes.push_back({level, expensive});
        });
    }
    void TearDown() override { QualitySettings::Reset(); }
    std::vector<std::pair<int, bool>> changes;
};

TEST_F(QualitySettingsTest, StartsAtMediumOfSixNamedLevels) {
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::currentLevelName(), "Medium");
}

TEST_F(QualitySettingsTest, StepsStopAtBothEndsWithoutTellingListeners) {
    // From level 2 the first two steps reach 1 and 0; the other two change nothing and notify
    // nobody.
    for (int i = 0; i < 4; ++i) QualitySettings::DecreaseLevel();
    EXPECT_EQ(QualitySettings::currentLevelName(), "Very Low");
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{1, false}, {0, false}}));

    changes.clear();
    // Five of the seven steps move the level, 0 to 5, and the argument arrives as the listener's
    // second value.
    for (int i = 0; i < 7; ++i) QualitySettings::IncreaseLevel(true);
    EXPECT_EQ(QualitySettings::currentLevelName(), "Ultra");
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes.back(), std::make_pair(5, true));
}

TEST_F(QualitySettingsTest, SetQualityLevelRefusesIndicesOutsideTheList) {
    LogCapture log;
    for (int bad : {-1, 6, 1000}) EXPECT_FALSE(QualitySettings::SetQualityLevel(bad));
    EXPECT_EQ(log.Count("no quality level"), 3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(QualitySettings::SetQualityLevel(2));  // unchanged: no notification
    EXPECT_TRUE(QualitySettings::SetQualityLevel(4));
    // The flag is true when SetQualityLevel is called without it, unlike the false seen from
    // DecreaseLevel.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{4, true}}));
}

TEST_F(QualitySettingsTest, ListenersMayUnsubscribeWhileBeingCalled) {
    int calls = 0;
    int id = 0;
    // The id is captured by reference because it is assigned only after AddChangeListener returns,
    // before the first notification reads it.
    id = QualitySettings::AddChangeListener([&](int, bool) {
        ++calls;
        QualitySettings::RemoveChangeListener(id);
    });
    QualitySettings::IncreaseLevel();
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(QualitySettingsTest, LevelListCanBeReplacedButNotWithNonsense) {
    LogCapture log;
    EXPECT_FALSE(QualitySettings::SetLevels({}, 0));
    // Index 2 is one past the end of a two-entry list.
    EXPECT_FALSE(QualitySettings::SetLevels({"Low", "High"}, 2));
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    EXPECT_TRUE(QualitySettings::SetLevels({"Low", "High"}, 1));
    EXPECT_EQ(QualitySettings::currentLevelName(), "High");
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // The single entry comes from SetLevels moving the level from 2 to 1; the step at the new top
    // adds none.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{1, true}}));
}

}  // namespace
}  // namespace engine
