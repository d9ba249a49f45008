/*
 * Exercises AtomicFile against a real folder: after a write that succeeds, fails or is killed
 * halfway, the target must hold either the whole old content or the whole new one. Failures are
 * brought about by the operating system itself, through size limits, links, pipes, permissions and
 * a forked child, so the tests need a POSIX system. Leftovers then shows whether a temporary file
 * stayed behind, and LogCapture whether the failure was reported with its reason. Reading back,
 * moving files aside and clearing up after a crash are checked in the same way.
 */
#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/platform/storage/TestFolder.h"
#include "tests/support/FileSizeLimit.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TestFolder;
namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    // Everything in the folder except the named files: a leftover temporary file shows up here.
    std::vector<std::string> Leftovers(std::initializer_list<std::string> expected) const {
        std::vector<std::string> names;
        // Names starting with a dot are listed too, which matters because the temporary files have
        // such names. The order of entries is unspecified, so a caller comparing the whole list
        // has to sort it.
        for (const auto& entry : fs::directory_iterator(temp.path())) {
            std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) names.push_back(name);
        }
        return names;
    }
    TestFolder temp;
};

TEST_F(AtomicFileTest, WritesReplacesAndReadsBackExactBytes) {
    using namespace std::string_literals;
    std::string path = temp / "SavedGame.json";
    // The s suffix makes a std::string of the full literal. As a plain C string it would end at
    // the embedded zero byte, and the rest would go untested.
    std::string binary = "line\r\n\0nul\xff"s + std::string(1 << 20, 'x');
    ASSERT_TRUE(AtomicFile::Write(path, "old"));
    ASSERT_TRUE(AtomicFile::Write(path, binary));
    EXPECT_EQ(AtomicFile::ReadAll(path), binary);
    ASSERT_TRUE(AtomicFile::Write(path, ""));
    // An empty file reads as an empty string, unlike a missing one, which gives no value.
    EXPECT_EQ(AtomicFile::ReadAll(path), "");
    EXPECT_TRUE(Leftovers({"SavedGame.json"}).empty());
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheFileItReplaces) {
    std::string path = temp / "prefs.txt";
    ASSERT_TRUE(AtomicFile::Write(path, "a"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
    // Differs from the 0644 a new file gets, so the second write passes only if it carries the old
    // file's mode over to the file that replaces it.
    fs::permissions(path, fs::perms(0600));
    ASSERT_TRUE(AtomicFile::Write(path, "b"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
}

TEST_F(AtomicFileTest, ReadingAMissingFileIsQuietAndADirectoryIsAnError) {
    LogCapture log;
    EXPECT_FALSE(AtomicFile::ReadAll(temp / "missing").has_value());
    // Has to come before the directory is read, since that logs an error into the same capture.
    EXPECT_TRUE(log.Empty());
    EXPECT_FALSE(AtomicFile::ReadAll(temp.path()).has_value());
    EXPECT_TRUE(log.Contains("cannot read"));
}

// What stands in a file's place may be no file at all: reading it must neither block, nor fill the memory, nor
// follow a link out of the folder.
TEST_F(AtomicFileTest, ReadsOnlyARegularFileUpToTheLimit) {
    const std::string fifo = temp / "fifo", zero = temp / "zero", loop = temp / "loop", linked = temp / "linked";
    const std::string large = temp / "large", small = temp / "small";
    // Opening a pipe for reading normally waits for a writer. There is none here, so a plain open
    // would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", zero);
    // A link that points to itself.
    fs::create_symlink(loop, loop);
    ASSERT_TRUE(AtomicFile::Write(small, "12345"));
    // Leads to a good file in the same folder and is refused all the same: the link itself is the
    // reason, not where it goes.
    fs::create_symlink(small, linked);
    ASSERT_TRUE(AtomicFile::Write(large, std::string(4097, 'x')));
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{fifo, "not a regular file"}, Case{zero, "a symbolic link"},
                          Case{loop, "a symbolic link"}, Case{linked, "a symbolic link"},
                          Case{large, "larger than 4096 bytes"}, Case{temp.path(), "Is a directory"}}) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so a reason logged for one cannot count for the next.
        LogCapture log;
        EXPECT_FALSE(AtomicFile::ReadAll(c.path, 4096).has_value());
        EXPECT_TRUE(log.Contains(c.reason));
    }
    // The limit is inclusive: five bytes pass under a limit of 5, while 4097 bytes failed under
    // 4096.
    EXPECT_EQ(AtomicFile::ReadAll(small, 5), "12345");
}

TEST_F(AtomicFileTest, MovingAsideNeverReplacesAnEarlierOne) {
    const std::string path = temp / "SavedGame.json";
    ASSERT_TRUE(AtomicFile::Write(path, "first"));
    EXPECT_EQ(AtomicFile::MoveAside(path, "unreadable"), path + ".unreadable-1");
    // A folder now stands where the file was, and it must be moveable as well.
    fs::create_directory(path);
    // An existence check that follows links would call this name free. With -1 and -2 taken, the
    // next move has to use -3.
    fs::create_symlink(temp / "nowhere", path + ".unreadable-2");  // a dangling link is a name in use too
    EXPECT_EQ(AtomicFile::MoveAside(path, "unreadable"), path + ".unreadable-3");
    EXPECT_EQ(AtomicFile::ReadAll(path + ".unreadable-1"), "first");
    EXPECT_TRUE(fs::is_directory(path + ".unreadable-3"));
    LogCapture log;
    EXPECT_EQ(AtomicFile::MoveAside(path, "unreadable"), std::nullopt);  // nothing left there
    EXPECT_TRUE(log.Contains("cannot move"));
}

TEST_F(AtomicFileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* name;
        std::string path;
        // Runs after the old file has been written and just before the write under test.
        std::function<void()> prepare;
        std::string expectedStep;
    };
    const std::string saved = temp / "SavedGame.json";
    const std::string dir = temp / "dir";
    const Case cases[] = {
        {"write cut short (file size limit)", saved, [] {}, "(write)"},
        {"parent is a file", temp / "SavedGame.json/inner", [] {}, "(create temporary file)"},
        {"missing parent folder", temp / "nowhere/file", [] {}, "(create temporary file)"},
        {"target is a folder", dir,
         [&] {
             // A file cannot be renamed over a folder, so this case gets as far as the last step
             // before failing.
             fs::create_directory(dir);
             std::ofstream(dir + "/keep") << "k";
         },
         "(rename)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AtomicFile::Write(saved, "old progress"));
        c.prepare();
        LogCapture log;
        bool written;
        {
            // The limit is chosen by the case's name: only a name starting with "write" gets 4096
            // bytes, which the 64 KiB below exceed. Renaming that case would switch its limit off.
            // The block keeps the limit away from the checks that follow.
            testsupport::FileSizeLimit limit(std::string_view(c.name).starts_with("write") ? 4096 : RLIM_INFINITY);
            written = AtomicFile::Write(c.path, std::string(64 * 1024, 'n'));
        }
        EXPECT_FALSE(written);
        EXPECT_TRUE(log.Contains("cannot write " + c.path + " " + c.expectedStep)) << log.sink().lines().size();
        EXPECT_EQ(AtomicFile::ReadAll(saved), "old progress");
        EXPECT_TRUE(Leftovers({"SavedGame.json", "dir"}).empty());
    }
}

// A process that dies inside Write (here: the file size limit's signal, whose default action ends it
// mid-write) leaves the old file whole and its temporary file beside it; RemoveLeftovers takes exactly
// such files of that target and nothing that merely looks like one.
TEST_F(AtomicFileTest, ACrashMidWriteKeepsTheOldFileAndItsLeftoverIsCleared) {
    const std::string saved = temp / "SavedGame.json";
    ASSERT_TRUE(AtomicFile::Write(saved, "old progress"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Keeps the killed child from leaving a core dump.
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        // If the signal were ignored, the write would merely return an error and the child would
        // live on.
        std::signal(SIGXFSZ, SIG_DFL);
        AtomicFile::Write(saved, std::string(64 * 1024, 'n'));
        // Reached only if Write returns, which the check on the signal then reports. _exit skips
        // the destructors and exit handlers the child shares with the test process.
        _exit(0);
    }
    int status = 0;
    // Waiting first means the child is finished before the folder is examined.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer died mid-write";
    EXPECT_EQ(AtomicFile::ReadAll(saved), "old progress");
    const std::vector<std::string> left = Leftovers({"SavedGame.json"});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".SavedGame.json.tmp-")) << left[0];

    // Each name misses in one way: another target, a suffix of five characters, one of seven, no
    // leading dot, and a dot within the suffix.
    const std::vector<std::string> lookalikes = {".prefs.txt.tmp-AbC123", ".SavedGame.json.tmp-AbC12",
                                                 ".SavedGame.json.tmp-AbC1234", "SavedGame.json.tmp-AbC123",
                                                 ".SavedGame.json.tmp-Ab.123"};
    for (const std::string& name : lookalikes) std::ofstream(temp / name) << "x";
    // The name fits the pattern, but it is a folder and so must stay. The count of 1 below is the
    // dead child's file alone.
    fs::create_directory(temp / ".SavedGame.json.tmp-Dir123");
    EXPECT_EQ(AtomicFile::RemoveLeftovers(saved), 1);
    std::vector<std::string> kept = lookalikes;
    kept.push_back(".SavedGame.json.tmp-Dir123");
    std::vector<std::string> after = Leftovers({"SavedGame.json"});
    std::sort(after.begin(), after.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(after, kept);
    EXPECT_EQ(AtomicFile::ReadAll(saved), "old progress");
    EXPECT_EQ(AtomicFile::RemoveLeftovers(temp / "missing/SavedGame.json"), 0) << "no folder, nothing to do";
}

TEST_F(AtomicFileTest, UnwritableFolderFailsCleanly) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    std::string path = temp / "ro/SavedGame.json";
    fs::create_directory(temp / "ro");
    ASSERT_TRUE(AtomicFile::Write(path, "old"));
    // Done after the old file is in place. Without write permission on the folder no temporary
    // file can be created in it.
    fs::permissions(temp / "ro", fs::perms(0555));
    LogCapture log;
    EXPECT_FALSE(AtomicFile::Write(path, "new"));
    // Restored before the checks so that the folder can be emptied again. The EXPECT above, unlike
    // an ASSERT, lets the test reach this line even when it fails.
    fs::permissions(temp / "ro", fs::perms(0755));
    EXPECT_EQ(AtomicFile::ReadAll(path), "old");
    EXPECT_TRUE(log.Contains("cannot write"));
}

}  // namespace
}  // namespace engine
