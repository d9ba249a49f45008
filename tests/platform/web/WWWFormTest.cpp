/*
 * Checks how WWWForm turns fields into a request body: Escape percent-encodes bytes outside the
 * unreserved set, and Encode joins names and values with = and &. The form tests cover order,
 * repeated names and empty input.
 */
#include "platform/web/WWWForm.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct EscapeCase {
    const char* text;
    const char* escaped;
};

// GoogleTest prints a failing parameter through this operator, as quoted text instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const EscapeCase& c) {
    return out << "\"" << c.text << "\"";
}

class WWWFormEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(WWWFormEscapeTest, EscapesEverythingButUnreservedCharacters) {
    EXPECT_EQ(web::WWWForm::Escape(GetParam().text), GetParam().escaped);
}

// A space becomes %20 and not +, and a literal + becomes %2B. Text outside ASCII is escaped byte
// by byte.
INSTANTIATE_TEST_SUITE_P(Cases, WWWFormEscapeTest,
                         testing::Values(EscapeCase{"AZaz09-._~", "AZaz09-._~"}, EscapeCase{"a b", "a%20b"},
                                         EscapeCase{"a+b", "a%2Bb"}, EscapeCase{"a&b=c", "a%26b%3Dc"},
                                         EscapeCase{"100%", "100%25"}, EscapeCase{"/?#[]@", "%2F%3F%23%5B%5D%40"},
                                         EscapeCase{"\xC3\xA9", "%C3%A9"},                // é, UTF-8 bytes
                                         EscapeCase{"\xF0\x9F\x8E\x93", "%F0%9F%8E%93"},  // an emoji
                                         EscapeCase{"line\r\nbreak", "line%0D%0Abreak"}, EscapeCase{"", ""}));

TEST(WWWFormTest, KeepsInsertionOrderAndDuplicates) {
    web::WWWForm form;
    form.AddField("ProjectId", 7);
    form.AddField("Signature", "a&b");
    form.AddField("Empty", "");
    form.AddField("ProjectId", -1);
    form.AddField("na me", "va=lue");
    EXPECT_EQ(form.Encode(), "ProjectId=7&Signature=a%26b&Empty=&ProjectId=-1&na%20me=va%3Dlue");
    ASSERT_EQ(form.fields().size(), 5u);
    // The number is stored as text, and the second ProjectId does not replace the first.
    EXPECT_EQ(form.fields()[3], (web::WWWForm::Field{"ProjectId", "-1"}));
}

TEST(WWWFormTest, EmptyFormEncodesToEmptyBody) {
    EXPECT_EQ(web::WWWForm().Encode(), "");
}

}  // namespace
