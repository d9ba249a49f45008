/*
 * Checks the process-wide Application state: build identity, the URL opener, the quit flag, the
 * frame rate target and the platform override. The fixture builds an engine, then installs a
 * recording opener before each test body, so addresses that pass the filter end up in a list and
 * can be compared. Tests change the state through static calls and read it back the same way, some
 * calling Reset midway to see the defaults return.
 */
#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/app/RecordingUrlOpener.h"
#include "platform/engine/Engine.h"
#include "tests/platform/storage/TestFolder.h"

namespace engine {
namespace {

using testing::LogCapture;

// The application's state is the running engine's: each case starts with its own.
class ApplicationTest : public ::testing::Test {
protected:
    // The test keeps its own reference to the opener, so it can read what was recorded after
    // Application has used it.
    void SetUp() override { Application::SetUrlOpener(opener); }
    Engine engine;
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
};

TEST_F(ApplicationTest, IdentityComesFromTheBuild) {
    EXPECT_EQ(Application::identifier(), EXPECTED_APP_ID);
    EXPECT_EQ(Application::version(), EXPECTED_APP_VERSION);
    EXPECT_EQ(Application::productName(), EXPECTED_PRODUCT_NAME);
}

TEST_F(ApplicationTest, StartsWithARecordingOpenerSoNothingIsLaunched) {
    // Reset discards the opener installed by SetUp. The cast gives null both for a null opener and
    // for another type, so one check covers both.
    Application::Reset();
    EXPECT_NE(std::dynamic_pointer_cast<RecordingUrlOpener>(Application::urlOpener()), nullptr);
    Application::SetUrlOpener(opener);
    Application::SetUrlOpener(nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<RecordingUrlOpener>(Application::urlOpener()), nullptr);
    // Null does not bring back the opener set just before: the default is a different recording
    // object.
    EXPECT_NE(Application::urlOpener(), opener);
}

TEST_F(ApplicationTest, OpenUrlPassesAllowedAddressesVerbatimAndRefusesTheRest) {
    const std::string tricky = "https://example.com/?a=1&b=$(id);`id`|x";
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.pellgrove.classday"));
    EXPECT_TRUE(Application::OpenURL(tricky));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
    EXPECT_FALSE(Application::OpenURL(" https://example.com"));
    EXPECT_FALSE(Application::OpenURL("https://example.com\nforged log line"));
    // The list holds the two accepted addresses in call order, so a refused one must never reach
    // the opener.
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{"market://details?id=com.pellgrove.classday", tricky}));
    // One line per refusal: the file scheme, the javascript scheme, the leading space and the
    // embedded newline.
    EXPECT_EQ(log.Count("Application: refusing to open"), 4);
    // The refused address is logged on one line, its control characters escaped.
    EXPECT_TRUE(log.Contains("\"https://example.com\\x0aforged log line\""));
    for (const auto& line : log.sink().lines()) EXPECT_EQ(line.message.find('\n'), std::string::npos);
}

TEST_F(ApplicationTest, QuitOnlyRaisesTheFlag) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit(3);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 3);
    Application::Reset();
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationTest, TargetFrameRateTreatsNonPositiveAsThePlatformPace) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero is not stored as given: it reads back as -1, the same value as at the start.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST_F(ApplicationTest, PlatformOverrideReplacesTheBuildPlatformUntilCleared) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    Application::SetPlatformOverride(RuntimePlatform::Android);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_STREQ(RuntimePlatformName(Application::platform()), "Android");
    Application::SetPlatformOverride(std::nullopt);
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

}  // namespace
}  // namespace engine
