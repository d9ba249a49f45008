/*
 * Checks where the data folder is placed and which names may be resolved inside it. The location
 * comes from the override if one is set, then from two environment variables in turn, then from
 * the home folder, and asking for the path also creates the folder. The override is static state,
 * so it is cleared after each test.
 */
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/platform/storage/TestFolder.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ScopedEnv;
using testing::TestFolder;
namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    // Without this, an override pointing into one test's temporary folder would still be in force
    // for the next test.
    void TearDown() override { DataFolder::ClearOverride(); }
    TestFolder temp;
};

TEST_F(DataFolderTest, ResolvesByPrecedence) {
    // For the two variables an empty optional stands for not set, which differs from set to an
    // empty text. CLASSDAY_DATA_DIR names the folder itself, while XDG_DATA_HOME is a shared
    // parent, so classday is appended to it.
    struct Case {
        const char* name;
        std::optional<std::string> override;
        std::optional<std::string> dataDir;  // CLASSDAY_DATA_DIR
        std::optional<std::string> xdg;      // XDG_DATA_HOME
        std::string expected;
    };
    const std::string home = temp / "home";
    const Case cases[] = {
        {"override beats the environment", temp / "cli", temp / "env", temp / "xdg", temp / "cli"},
        {"CLASSDAY_DATA_DIR beats XDG", std::nullopt, temp / "env", temp / "xdg", temp / "env"},
        {"empty CLASSDAY_DATA_DIR is unset", std::nullopt, "", temp / "xdg", temp / "xdg/classday"},
        {"XDG_DATA_HOME", std::nullopt, std::nullopt, temp / "xdg", temp / "xdg/classday"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "relative/xdg",
         home + "/.local/share/classday"},
        {"home folder last", std::nullopt, std::nullopt, std::nullopt, home + "/.local/share/classday"},
    };
    // HOME points into the temporary folder for the whole loop, so the rows that fall back to it
    // do not create folders in the real home.
    ScopedEnv homeEnv("HOME", home);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv dataDir("CLASSDAY_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        // A row without an override passes an empty text, which therefore has to count as none;
        // otherwise the environment rows could not succeed.
        DataFolder::SetOverride(c.override.value_or(""));
        EXPECT_EQ(DataFolder::Resolve(), c.expected);
        EXPECT_EQ(DataFolder::Path(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(DataFolderTest, RelativeOverrideIsFixedAgainstTheDirectoryAtTheTimeItIsSet) {
    fs::path before = fs::current_path();
    fs::current_path(temp.path());
    DataFolder::SetOverride("data");
    // The working directory is restored before the path is asked for. Were the override resolved
    // only at that point, the result would be data under the old directory and not under temp.
    fs::current_path(before);
    EXPECT_EQ(DataFolder::Path(), temp / "data");
}

TEST_F(DataFolderTest, PathForJoinsSafeNamesAndRefusesEscapes) {
    DataFolder::SetOverride(temp / "root");
    EXPECT_EQ(DataFolder::PathFor("SavedGame.json"), temp / "root/SavedGame.json");
    EXPECT_EQ(DataFolder::PathFor("ads/Project 7/icon.png"), temp / "root/ads/Project 7/icon.png");
    EXPECT_EQ(DataFolder::persistentDataPath(), temp / "root");

    using namespace std::string_literals;
    // The names cover an empty one, climbing out directly or after first going down, an absolute
    // path, and an embedded zero byte. The s suffix keeps all three characters of the last; as a C
    // string it would shrink to the harmless name a.
    for (std::string bad : {""s, "../outside"s, "a/../../outside"s, "/etc/passwd"s, "a\0b"s}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_EQ(DataFolder::PathFor(bad), "");
        EXPECT_TRUE(log.Contains("refusing a path outside the data folder"));
    }
}

TEST_F(DataFolderTest, FolderRemovedWhileRunningIsCreatedAgain) {
    DataFolder::SetOverride(temp / "d");
    ASSERT_TRUE(fs::is_directory(DataFolder::Path()));
    // Path has to look at the disk on each call: a remembered success from the line above would
    // return a folder that no longer exists.
    fs::remove_all(temp / "d");
    EXPECT_TRUE(fs::is_directory(DataFolder::Path()));
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsLoggedAndStillNamed) {
    std::ofstream(temp / "file") << "x";
    // A plain file stands where the parent folder should be, so creation must fail. The caller
    // still gets the intended path, and the failure shows in the log.
    DataFolder::SetOverride(temp / "file/data");
    LogCapture log;
    EXPECT_EQ(DataFolder::Path(), temp / "file/data");
    EXPECT_TRUE(log.Contains("cannot create the data folder"));
}

}  // namespace
}  // namespace engine
