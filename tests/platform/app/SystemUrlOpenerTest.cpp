/*
 * Runs the opener against a real child process, a small shell script that records how it was
 * called. Open starts the program and returns without waiting for its result; the script leaves
 * its arguments in a file, and ReapFinished later collects the exit status and logs a failure.
 * Tests therefore wait twice: for the arguments file to appear, then for the child to be reaped.
 * Each test has its own temporary folder for the script and its output.
 */
#include "platform/app/SystemUrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/storage/AtomicFile.h"
#include "tests/platform/storage/TestFolder.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TestFolder;
namespace fs = std::filesystem;

// Stands in for xdg-open: writes its argument count and arguments, one per line, then exits with `status`.
class StubOpener {
public:
    // The script writes to a ".part" file and renames it at the end, so a reader that sees the
    // final name sees the whole text. The first line is the argument count, the rest the
    // arguments.
    StubOpener(const TestFolder& folder, int status) : program_(folder / "stub-open"), output_(folder / "args") {
        // The stream is a temporary, closed at the end of this statement. Linux refuses to execute
        // a file that is still open for writing, so it must be closed before Open runs it.
        std::ofstream(program_) << "#!/bin/sh\n"
                                << "printf '%s\\n' \"$#\" \"$@\" > '" << output_ << ".part'\n"
                                << "mv '" << output_ << ".part' '" << output_ << "'\n"
                                << "exit " << status << "\n";
        fs::permissions(program_, fs::perms(0755));
    }
    const std::string& program() const { return program_; }

    // What the stub was started with; waits for it (bounded) since it runs on its own.
    std::optional<std::string> Arguments() const {
        // At most 1000 waits of 10 ms, about ten seconds, so a stub that never ran fails the test
        // instead of hanging it.
        for (int i = 0; i < 1000 && !fs::exists(output_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return AtomicFile::ReadAll(output_);
    }

private:
    std::string program_;
    std::string output_;
};

// Polls until no child is left or about ten seconds have passed, and returns how many still run; 0
// means all were collected. Log checks on the exit status must come after this.
size_t WaitUntilReaped(SystemUrlOpener& opener) {
    size_t running = opener.ReapFinished();
    for (int i = 0; i < 1000 && running > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        running = opener.ReapFinished();
    }
    return running;
}

TEST(SystemUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    TestFolder temp;
    StubOpener stub(temp, 0);
    SystemUrlOpener opener(stub.program());
    // Through a shell, the separators and substitutions here would run touch and leave marker
    // files. ${IFS} stands in for the space, so the address itself contains none.
    const std::string url = "https://example.com/?a=1&b=2;touch${IFS}" + (temp / "pwned") + "|$(touch${IFS}" +
                            (temp / "pwned2") + ")`touch${IFS}" + (temp / "pwned3") + "`'\"*";
    LogCapture log;
    ASSERT_TRUE(opener.Open(url));
    // The leading 1 is the script's argument count: the address arrived unsplit and with each
    // character unchanged.
    EXPECT_EQ(stub.Arguments(), "1\n" + url + "\n");
    EXPECT_EQ(WaitUntilReaped(opener), 0u);
    EXPECT_TRUE(log.Empty());
    for (const char* name : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(temp / name)) << name;
}

// A desktop has no handler for a phone's app-store links (the menu's More Games and Rate, a house ad's
// install): they open the store's web page instead, with their query as it was. Other addresses pass as given.
TEST(SystemUrlOpener, AppStoreLinksOpenTheStoresWebPage) {
    const std::pair<std::string, std::string> cases[] = {
        {"market://details?id=com.pellgrove.classday",
         "https://play.google.com/store/apps/details?id=com.pellgrove.classday"},
        {"market://search?q=pub:Pellgrove", "https://play.google.com/store/search?q=pub:Pellgrove"},
        {"amzn://apps/android?p=com.pellgrove.classday",
         "https://www.amazon.com/gp/mas/dl/android?p=com.pellgrove.classday"},
        {"https://www.youtube.com/@pellgrove", "https://www.youtube.com/@pellgrove"},
        {"market:/details?id=x", "market:/details?id=x"},
        {"xmarket://details?id=x", "xmarket://details?id=x"},
    };
    // The last two cases fix the match: one slash is not enough, and the scheme must stand at the
    // very start.
    for (const auto& [given, opened] : cases) EXPECT_EQ(SystemUrlOpener::DesktopAddress(given), opened) << given;

    TestFolder temp;
    StubOpener stub(temp, 0);
    SystemUrlOpener opener(stub.program());
    ASSERT_TRUE(opener.Open("market://search?q=pub:Pellgrove"));
    // Open applies the same rewriting as DesktopAddress, seen here from the child's side.
    EXPECT_EQ(stub.Arguments(), "1\nhttps://play.google.com/store/search?q=pub:Pellgrove\n");
    EXPECT_EQ(WaitUntilReaped(opener), 0u);
}

TEST(SystemUrlOpener, FailingHandlerIsReportedWhenReaped) {
    TestFolder temp;
    StubOpener stub(temp, 4);
    SystemUrlOpener opener(stub.program());
    LogCapture log;
    // Open succeeds although the script will exit with 4: it reports the start, and the status is
    // known once the child is reaped.
    ASSERT_TRUE(opener.Open("https://example.com"));
    ASSERT_TRUE(stub.Arguments().has_value());
    EXPECT_EQ(WaitUntilReaped(opener), 0u);
    EXPECT_TRUE(log.Contains("exited with status 4"));
}

TEST(SystemUrlOpener, MissingProgramFailsWithALogLine) {
    TestFolder temp;
    SystemUrlOpener opener(temp / "no-such-opener");
    LogCapture log;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(log.Contains("cannot start"));
    // A failed start leaves no child behind to be counted.
    EXPECT_EQ(opener.ReapFinished(), 0u);
}

}  // namespace
}  // namespace engine
