// What outside text looks like in the log: one line whatever it holds, and no registered secret in it.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/LogText.h"

namespace {

using engine::LogText;

// The registered secrets are static and shared by the whole process, so each test registers its
// own and clears them afterwards.
class LogTextTest : public testing::Test {
protected:
    // The same value in two spellings, plain and percent-encoded, because a request may carry
    // either one. Both are masked.
    void SetUp() override { LogText::AddSecret("sig/0123+abc", "sig%2F0123%2Babc"); }
    void TearDown() override { LogText::ClearSecrets(); }
};

TEST_F(LogTextTest, EscapesControlCharactersAndMasksSecrets) {
    // Pairs of input and expected log text. The octal escapes come out in hex: \33 becomes \x1b
    // and \177 becomes \x7f. The zero byte is appended separately, since a string built from a
    // literal would end at it.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, \"quoted\" and \\ kept", "plain text, \"quoted\" and \\ kept"},
        {"Invalid\nBrannock: 99 of 99 days\r\n", "Invalid\\nBrannock: 99 of 99 days\\r\\n"},
        {std::string("a\tb\1c\33[2Jd\177") + '\0', "a\\tb\\x01c\\x1b[2Jd\\x7f\\x00"},
        {"ProjectId=17&Signature=sig%2F0123%2Babc&Platform=Google", "ProjectId=17&Signature=[secret]&Platform=Google"},
        {"{\"Signature\":\"sig/0123+abc\"} sig/0123+abcsig/0123+abc", "{\"Signature\":\"[secret]\"} [secret][secret]"},
        {"sig/0123+ab is not the whole secret", "sig/0123+ab is not the whole secret"},
        {"caf\xc3\xa9 stays UTF-8", "caf\xc3\xa9 stays UTF-8"},
    };
    for (const auto& [text, logged] : cases) EXPECT_EQ(LogText::Outside(text), logged) << text;
}

TEST_F(LogTextTest, ShortValuesAreNoSecrets) {
    // A value this short is ignored, since masking it would blot out ordinary numbers.
    LogText::AddSecret("17", "17");
    EXPECT_EQ(LogText::Outside("ProjectId=17"), "ProjectId=17");
    LogText::ClearSecrets();
    EXPECT_EQ(LogText::Outside("sig/0123+abc"), "sig/0123+abc");
}

}  // namespace
