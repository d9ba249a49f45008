// The check a downloaded house-ad file passes before it replaces the cached copy: every medium of the demo
// data passes whole and fails cut in half, and the bodies a failing server sends under status 200 fail.
#include "kit/crosspromo/OrvikAdsMediaCheck.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using OrvikInteractive::OrvikAds::OrvikAdsMediaCheck;
using testsupport::ReadFile;
namespace fs = std::filesystem;

TEST(OrvikAdsMediaCheckTest, EveryDemoMediumPassesWholeAndFailsCutOff) {
    const fs::path media = fs::path(CLASSDAY_DEMO_DATA_DIR) / "orvikads/ads";
    ASSERT_TRUE(fs::is_directory(media)) << media;
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(media)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(OrvikAdsMediaCheck::Problem(entry.path().string()), "");
        const std::string bytes = ReadFile(entry.path());
        EXPECT_NE(OrvikAdsMediaCheck::ProblemOfBytes(bytes.substr(0, bytes.size() / 2)), "");
        // A single missing byte has to show as well, so the check must account for a medium right
        // up to its last byte, not just recognise how it opens.
        EXPECT_NE(OrvikAdsMediaCheck::ProblemOfBytes(bytes.substr(0, bytes.size() - 1)), "");
        ++checked;
    }
    // An empty directory would run the loop zero times and pass without having checked a file.
    EXPECT_GT(checked, 0);
}

TEST(OrvikAdsMediaCheckTest, TextsAndPagesAndBrokenContainersFail) {
    // The length is passed because the literal holds NUL bytes, the first of which would otherwise
    // end the string. The size field 0x10 is 16: four bytes of size, four of type and eight of
    // body. The literal is split after \x10 since the f of ftyp is a hex digit and would join the
    // escape.
    const std::string ftyp(
        "\0\0\0\x10"
        "ftypisom\0\0\0\0",
        16);
    const std::string moov(
        "\0\0\0\x08"
        "moov",
        8);
    // A box size of 0 means the box runs to the end of the file, so the two mdat rows turn on the
    // movie box alone. A size of 4 is below the 8 bytes that size and type take.
    struct Case {
        const char* name;
        std::string bytes;
        bool usable;
    } cases[] = {
        {"error text", "Invalid Request! Signature mismatch.", false},
        {"html page", "<html><body><h1>Temporarily unavailable</h1></body></html>", false},
        {"empty", "", false},
        {"boxes that fill the file", ftyp + moov, true},
        {"no movie box", ftyp + std::string("\0\0\0\0mdatxyz", 11), false},
        {"movie box then an open-ended box", ftyp + moov + std::string("\0\0\0\0mdatxyz", 11), true},
        {"box shorter than its header", ftyp + std::string("\0\0\0\x04moov", 8), false},
        {"cut inside a box header", ftyp + moov + std::string("\0\0", 2), false},
        {"jpeg with padding after its end", std::string("\xff\xd8\xff\xe0") + "data\xff\xd9" + std::string(16, '\0'),
         true},
        {"gif without its trailer", "GIF89a....", false},
        {"matroska header", std::string("\x1a\x45\xdf\xa3") + "rest", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvikAdsMediaCheck::ProblemOfBytes(c.bytes).empty(), c.usable)
            << c.name << ": " << OrvikAdsMediaCheck::ProblemOfBytes(c.bytes);
}

TEST(OrvikAdsMediaCheckTest, AMissingFileFails) {
    EXPECT_NE(OrvikAdsMediaCheck::Problem("/nonexistent-classday-media/icon.png"), "");
}

}  // namespace
