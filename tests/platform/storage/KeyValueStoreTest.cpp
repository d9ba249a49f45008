/*
 * Runs KeyValueStore against real files in a temporary folder that is new for each test, then
 * PlayerPrefs on top of the data folder. Persistence is proved by opening the same path again once
 * the first store object or its process has gone, so the values read back must come from disk.
 * Other tests cover reads by the wrong type, deletion, keys that contain SQL, and files or
 * locations that can't be used. PlayerPrefs is static, so its test resets it after each folder
 * change.
 */
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/platform/storage/TestFolder.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TestFolder;
namespace fs = std::filesystem;
using namespace std::string_literals;

class KeyValueStoreTest : public ::testing::Test {
protected:
    TestFolder temp;
    // Built from temp, so temp has to be declared first. The folder is also removed only after the
    // stores local to a test body are closed.
    std::string file = temp / "prefs.sqlite";
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    // The s suffix keeps the full length. Built from a plain literal, the string would end at the
    // \0 and the test would never see the bytes after it.
    const std::string bytes = "multi\nline \"quoted\" \xc3\xa9 and a \0 NUL"s;
    {
        KeyValueStore store(file);
        ASSERT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.SetInt("ConsentGiven", 1));
        EXPECT_TRUE(store.SetInt("min", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store.SetInt("max", std::numeric_limits<int>::max()));
        EXPECT_TRUE(store.SetFloat("volume", 0.1f));
        EXPECT_TRUE(store.SetFloat("whole", 2.0f));
        EXPECT_TRUE(store.SetString("text", bytes));
        EXPECT_TRUE(store.SetString("empty", ""));
        store.Save();
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("ConsentGiven", -1), 1);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
    // Exact equality is intended: 0.1f must come back as the same float, not merely a near one.
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("whole"), 2.0f);  // a whole float stays a float, not an int
    EXPECT_EQ(store.GetString("text"), bytes);
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty string counts as a value, so the default must not replace it.
    EXPECT_EQ(store.GetString("empty", "default"), "");
}

TEST_F(KeyValueStoreTest, CommittedValueSurvivesAProcessThatDiesWithoutClosing) {
    // The parent has no store open here, so no open store is shared by the two processes.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new KeyValueStore(file);  // deliberately never closed
        bool ok = store->SetInt("Coins", 250) && store->SetString("name", "Ada");
        // _exit ends the child without running destructors, so neither the store nor the child's
        // copy of the temporary folder is cleaned up. The exit code carries the result, because a
        // failed EXPECT in the child would not be counted in the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("Coins"), 250);
    EXPECT_EQ(store.GetString("name"), "Ada");
}

TEST_F(KeyValueStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    KeyValueStore store(file);
    store.SetInt("i", 7);
    store.SetFloat("f", 7.5f);
    store.SetString("s", "7");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // -1, -1.0f and "none" are the defaults passed below. There is no conversion: 7.5 read as an
    // int gives -1, not 7, and the string "7" is not parsed.
    const Case cases[] = {
        {"i", 7, -1.0f, "none"},
        {"f", -1, 7.5f, "none"},
        {"s", -1, -1.0f, "7"},
        {"missing", -1, -1.0f, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "none"), c.asString);
    }
    // Setting with another type changes the key's type.
    store.SetFloat("i", 3.25f);
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetFloat("i"), 3.25f);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    KeyValueStore store(file);
    store.SetInt("a", 1);
    store.SetString("b", "2");
    EXPECT_TRUE(store.DeleteKey("a"));
    // Success means the key is absent afterwards, not that it was there before.
    EXPECT_TRUE(store.DeleteKey("never-set"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("b"));
    store.SetInt("after", 3);  // still usable
    EXPECT_EQ(store.GetInt("after"), 3);
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
    KeyValueStore store(file);
    store.SetInt("keep", 1);
    // Pasted into a quoted SQL literal, this key would end after x and the DELETE would empty the
    // table. The checks on "x" and "keep" would notice either effect.
    const std::string hostile = "x'); DELETE FROM prefs; --";
    EXPECT_TRUE(store.SetString(hostile, "%' OR '1'='1"));
    EXPECT_EQ(store.GetString(hostile), "%' OR '1'='1");
    EXPECT_FALSE(store.HasKey("x"));
    EXPECT_EQ(store.GetInt("keep"), 1);
    EXPECT_TRUE(store.DeleteKey(hostile));
    EXPECT_EQ(store.GetInt("keep"), 1);
}

TEST_F(KeyValueStoreTest, FileThatIsNotAStoreIsMovedAsideAndReplaced) {
    const std::string garbage(8192, '\x5a');
    ASSERT_TRUE(AtomicFile::Write(file, garbage));
    LogCapture log;
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.SetInt("Level", 4));
    }
    EXPECT_TRUE(log.Contains("is not a readable store"));
    // The old contents must survive byte for byte under the new name, so nothing is lost by
    // starting afresh.
    EXPECT_EQ(AtomicFile::ReadAll(file + ".corrupt-1"), garbage);
    EXPECT_EQ(KeyValueStore(file).GetInt("Level"), 4);
}

TEST_F(KeyValueStoreTest, UnopenableLocationFallsBackToMemoryForThisRun) {
    // A folder that doesn't exist, a path that is itself a folder, and an empty path. The log is
    // captured anew for each, so the message must come from that path.
    for (const std::string& path : {temp / "no/such/folder/prefs.sqlite", temp.path(), std::string()}) {
        SCOPED_TRACE(path);
        LogCapture log;
        KeyValueStore store(path);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_TRUE(log.Contains("kept in memory for this run only"));
        EXPECT_TRUE(store.SetInt("ConsentGiven", 1));
        EXPECT_EQ(store.GetInt("ConsentGiven", -1), 1);
    }
}

class PlayerPrefsTest : public KeyValueStoreTest {
protected:
    // Runs before the fixture's members are destroyed, so PlayerPrefs is reset while the temporary
    // folder still exists, and the override doesn't reach later tests.
    void TearDown() override {
        PlayerPrefs::Reset();
        DataFolder::ClearOverride();
    }
};

TEST_F(PlayerPrefsTest, OpensInTheCurrentDataFolderAndResetFollowsAFolderChange) {
    DataFolder::SetOverride(temp / "first");
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), -1);
    PlayerPrefs::SetInt("ConsentGiven", 2);
    EXPECT_TRUE(fs::exists(temp / "first/prefs.sqlite"));

    DataFolder::SetOverride(temp / "second");
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("ConsentGiven"));

    // Going back finds the 2 written earlier, so Reset neither erases the first folder's values
    // nor carries them into the second.
    DataFolder::SetOverride(temp / "first");
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", -1), 2);
}

}  // namespace
}  // namespace engine
