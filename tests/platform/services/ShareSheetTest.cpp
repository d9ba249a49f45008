/*
 * Drives the share sheet through its static interface and records the results passed to the
 * completion callback. By default an open sheet completes as Shared on the next frame; with
 * automatic completion off it stays open until the test answers it through Complete. At most one
 * sheet is open at a time, and a shared one leaves its text and link on the clipboard.
 */
#include "platform/services/ShareSheet.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/services/EngineFixture.h"

namespace {

using engine::ShareContent;
using engine::ShareResult;
using engine::ShareSheet;

const ShareContent kContent{"Classday - Google Store \nThe best school day ever!",
                            "https://play.example/store/apps/details?id=com.pellgrove.classday", 640, 360};

class ShareSheetTest : public servicestest::EngineFixture {
protected:
    // Results in order of arrival, so a test can check both how often the callback ran and with
    // what.
    std::vector<ShareResult> results;
    // The returned callback holds a pointer to the fixture, so it must not be called after the
    // test has ended.
    engine::ShareCompletion Record() {
        return [this](ShareResult r) { results.push_back(r); };
    }
};

TEST_F(ShareSheetTest, DesktopSheetSharesToTheClipboardOnTheNextFrame) {
    ShareSheet::Share(kContent, Record());
    EXPECT_TRUE(results.empty()) << "never completes inside Share";
    ASSERT_NE(ShareSheet::current(), nullptr);
    // While the sheet is open, current gives access to the content it was opened with, including
    // the anchor position.
    EXPECT_EQ(ShareSheet::current()->content.anchorX, 640);

    Step();
    ASSERT_EQ(results, std::vector<ShareResult>{ShareResult::Shared});
    EXPECT_EQ(ShareSheet::current(), nullptr);
    EXPECT_EQ(ShareSheet::clipboardText(), kContent.text + "\n" + kContent.link);
}

TEST_F(ShareSheetTest, ScriptedSheetCompletesEitherWay) {
    ShareSheet::SetAutoComplete(false);
    std::vector<std::string> copied;
    ShareSheet::SetClipboard([&](const std::string& text) { copied.push_back(text); });

    ShareSheet::Share(kContent, Record());
    Step(5);
    EXPECT_TRUE(results.empty()) << "a scripted sheet waits to be answered";
    ASSERT_TRUE(ShareSheet::Complete(ShareResult::Closed));
    EXPECT_TRUE(copied.empty()) << "dismissing copies nothing";

    ShareSheet::Share(kContent, Record());
    // There is no frame step between this call and the check of results, so Complete has to run
    // the callback before it returns, unlike the automatic path, which waits for a frame.
    ASSERT_TRUE(ShareSheet::Complete(ShareResult::Shared));
    ASSERT_EQ(results, (std::vector<ShareResult>{ShareResult::Closed, ShareResult::Shared}));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0], ShareSheet::ClipboardTextFor(kContent));
    EXPECT_EQ(ShareSheet::clipboardText(), "") << "the injected clipboard replaces the in-memory one";

    EXPECT_FALSE(ShareSheet::Complete(ShareResult::Shared)) << "nothing open";
}

TEST_F(ShareSheetTest, SecondSheetWhileOneIsOpenCompletesAsClosed) {
    ShareSheet::SetAutoComplete(false);
    std::vector<ShareResult> second;
    ShareSheet::Share(kContent, Record());
    // A second request does not replace or queue behind the open sheet. It is turned away as
    // Closed, and that answer also waits for the next frame instead of arriving inside Share.
    ShareSheet::Share(kContent, [&](ShareResult r) { second.push_back(r); });
    EXPECT_TRUE(second.empty());
    Step();
    EXPECT_EQ(second, std::vector<ShareResult>{ShareResult::Closed});
    EXPECT_TRUE(results.empty()) << "the first one is still open";
    EXPECT_NE(ShareSheet::current(), nullptr);
}

TEST(ShareSheetTextTest, ClipboardTextJoinsTextAndLink) {
    // Exactly one newline separates text and link: a text already ending in one gets no second,
    // and when either part is empty no separator is added.
    EXPECT_EQ(ShareSheet::ClipboardTextFor({"Play", "https://x", 0, 0}), "Play\nhttps://x");
    EXPECT_EQ(ShareSheet::ClipboardTextFor({"Play\n", "https://x", 0, 0}), "Play\nhttps://x");
    EXPECT_EQ(ShareSheet::ClipboardTextFor({"", "https://x", 0, 0}), "https://x");
    EXPECT_EQ(ShareSheet::ClipboardTextFor({"Play", "", 0, 0}), "Play");
}

}  // namespace
