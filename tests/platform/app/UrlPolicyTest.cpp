/*
 * Checks UrlPolicy, which decides by scheme, characters, shape and length whether an address may
 * be opened, and gives a reason when it may not. One table holds addresses that must pass, the
 * other pairs each refused address with part of its expected reason, so a refusal on the wrong
 * ground also fails. Printable, which makes such addresses fit for a log, is tested last.
 */
#include "platform/app/UrlPolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using namespace std::string_literals;

TEST(UrlPolicy, AllowsWebAddressesAndTheThreeStoresLinks) {
    // The scheme is matched without regard to case, and plain http with a port is accepted too.
    for (const std::string& url : {
             "https://play.google.com/store/apps/details?id=com.pellgrove.classday"s,
             "http://127.0.0.1:8080/privacy"s,
             "HTTPS://Example.com"s,
             "https://example.com?q=a;b|c&d=$(x)`y`'z'\"<>"s,  // meaningless without a shell
             "market://details?id=com.pellgrove.classday"s,
             "itms-apps://itunes.apple.com/app/id1234567890"s,
             "amzn://apps/android?p=com.pellgrove.classday"s,
         }) {
        std::string reason;
        EXPECT_TRUE(UrlPolicy::IsAllowed(url, &reason)) << url << ": " << reason;
    }
}

TEST(UrlPolicy, RefusesEverythingElse) {
    struct Case {
        std::string url;
        const char* reason;
    };
    const Case cases[] = {
        {"file:///etc/passwd", "scheme not allowed"},
        {"javascript:alert(1)", "scheme not allowed"},
        {"data:text/html,<script>alert(1)</script>", "scheme not allowed"},
        {"ftp://example.com/file", "scheme not allowed"},
        {"intent://scan/#Intent;scheme=zxing;end", "scheme not allowed"},
        {"xdg-open://x", "scheme not allowed"},
        {" https://example.com", "space, control or non-ASCII"},
        {"https://example.com/a b", "space, control or non-ASCII"},
        {"https://example.com\n--help", "space, control or non-ASCII"},
        {"https://example.com\r", "space, control or non-ASCII"},
        {"https://example.com/\x1b[2J", "space, control or non-ASCII"},
        {"https://example.com/\x7f", "space, control or non-ASCII"},
        {"https://ex\0ample.com"s, "space, control or non-ASCII"},
        {"https://\xc3\xa9xample.com", "space, control or non-ASCII"},
        {"", "empty address"},
        {"--help", "no scheme"},
        {"example.com", "no scheme"},
        {":https://x", "no scheme"},
        {"https:example.com", "lacks \"//\""},
        {"market:details?id=x", "lacks \"//\""},
        {"https://", "nothing after the scheme"},
        {"https:///etc/passwd", "web address has no host"},
        {"https://?q", "web address has no host"},
        {"https://example.com/" + std::string(UrlPolicy::kMaxLength, 'a'), "too long"},
    };
    for (const auto& c : cases) {
        // Some of these addresses hold control bytes, so the trace shows them escaped.
        SCOPED_TRACE(UrlPolicy::Printable(c.url));
        std::string reason;
        EXPECT_FALSE(UrlPolicy::IsAllowed(c.url, &reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST(UrlPolicy, PrintableEscapesWhatCouldForgeALogLine) {
    // The backslash is escaped as well, as \x5c, so that a literal "\x0a" in the input cannot be
    // taken for an escaped newline.
    EXPECT_EQ(UrlPolicy::Printable("a\nb\x1b\\c"), "a\\x0ab\\x1b\\x5cc");
    // Long input is cut to its first 200 characters, with dots marking the cut.
    EXPECT_EQ(UrlPolicy::Printable(std::string(500, 'x')), std::string(200, 'x') + "...");
}

}  // namespace
}  // namespace engine
