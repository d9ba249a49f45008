// The one-pass reader of the kit server's record lists: on the plain form it must give exactly the records the
// general JSON reader gives, and everything else it must decline, so that the general reader decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/crosspromo/CrossPromoURL.h"
#include "kit/crosspromo/OrvikAdsReplyReader.h"
#include "platform/storage/JsonHelpers.h"
#include "tests/support/SceneHarness.h"

namespace {

constexpr size_t kNoCap = 1000;

using OrvikInteractive::OrvikAds::CrossPromoURL;
using Reader = OrvikInteractive::OrvikAds::OrvikAdsReplyReader;
using Kind = Reader::Kind;

constexpr Reader::Member kMembers[] = {{"Project", Kind::Integer, true},
                                       {"AdType", Kind::Integer, true},
                                       {"FileLink", Kind::Text, false},
                                       {"Name", Kind::Text, false},
                                       {"DownloadLink", Kind::Text, false}};

std::vector<std::string> Described(const std::vector<CrossPromoURL>& records) {
    std::vector<std::string> out;
    for (const CrossPromoURL& r : records)
        out.push_back(r.Name + "|" + std::to_string(r.Project) + "|" + std::to_string(r.AdType) + "|" + r.FileLink +
                      "|" + r.DownloadLink);
    return out;
}

class OrvikAdsReplyReaderTest : public ::testing::Test {
protected:
    testsupport::SceneHarness harness;  // captures what the general reader logs
};

TEST_F(OrvikAdsReplyReaderTest, ReadsThePlainFormAsTheJsonReaderDoes) {
    const std::string texts[] = {
        R"({"Data":[]})",
        " \r\n\t{ \"Data\" : [ ] } \n",
        R"({"Data":[{"Project":7,"AdType":1,"FileLink":"7/i.png","Name":"Seven","DownloadLink":"market://s"}]})",
        R"({"Data":[{"AdType":4,"Project":-3},{"Project":0,"AdType":-0,"Name":""}]})",
        R"({"Data":[{"Project":2147483647,"AdType":-2147483648}]})",
        // Members the table does not name, of every kind the reader skips.
        R"({"Data":[{"Rating":"5","Count":123456789012345678,"On":true,"Off":false,"None":null,"Project":1,"AdType":2}]})",
        // Escapes, in values and in names.
        R"({"Data":[{"Pro\u006aect":1,"AdType":2,"Name":"\"\\\/\b\f\n\r\t \u00e9 \u20ac \ud83d\ude00 \u0000 x"}]})",
        // UTF-8 as it is: two-, three- and four-byte sequences at the edges of their ranges, and DEL.
        "{\"Data\":[{\"Project\":1,\"AdType\":2,\"Name\":\"\xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEF\xBF\xBF "
        "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF \x7F\"}]}",
        // Elements naming their members in other orders than the one before, by longer names and by escapes.
        R"({"Data":[{"Project":1,"AdType":2,"Name":"a"},{"AdType":3,"Project":4,"Names":"x","Name":"b"},)"
        R"({"Pro\u006aect":5,"AdType":6},{"Project":7,"AdType":8,"Name":"c"}]})",
        // A repeated member: the last one counts.
        R"({"Data":[{"Project":1,"AdType":2,"Name":"first","Project":5,"Name":"last"}]})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto general = engine::JsonHelpers::UnwrapArray<CrossPromoURL>(text);
        ASSERT_TRUE(general.has_value());
        const auto read = Reader::Read<CrossPromoURL>(text, kMembers, kNoCap);
        ASSERT_TRUE(read.has_value()) << "declined a text in the plain form";
        EXPECT_EQ(Described(*read), Described(*general));
    }
    EXPECT_TRUE(harness.log().lines().empty());
}

// What follows a reply's document, however it begins, makes it no document: both readers refuse it.
TEST_F(OrvikAdsReplyReaderTest, RefusesTextAfterTheDocumentAsTheJsonReaderDoes) {
    const std::string reply = R"({"Data":[{"Project":1,"AdType":2}]})";
    for (const std::string& after : {std::string("\0 not json", 10), std::string("\0", 1), std::string(" \0\n", 3),
                                     std::string("\0{\"Data\":[]}", 13), std::string(" x")}) {
        SCOPED_TRACE(after.size());
        EXPECT_FALSE(Reader::Read<CrossPromoURL>(reply + after, kMembers, kNoCap).has_value());
        EXPECT_FALSE(engine::JsonHelpers::UnwrapArray<CrossPromoURL>(reply + after).has_value());
    }
}

TEST_F(OrvikAdsReplyReaderTest, LeavesEverythingElseToTheJsonReader) {
    const std::string kOk = R"("Project":1,"AdType":2)";
    const std::string texts[] = {
        // Not the plain form, though JSON.
        "\xEF\xBB\xBF{\"Data\":[]}",
        R"({"Data":[],"Count":0})",
        R"({"Count":0,"Data":[]})",
        R"([{"Project":1,"AdType":2}])",
        R"({"Data":[{)" + kOk + R"(,"Rating":4.5}]})",
        R"({"Data":[{)" + kOk + R"(,"Big":1234567890123456789}]})",
        R"({"Data":[{)" + kOk + R"(,"Tags":["a"]}]})",
        R"({"Data":[{)" + kOk + R"(,"Inner":{}}]})",
        R"({"Data":[3]})",
        // Elements that fail the table, or that the general reader reads with a log line.
        R"({"Data":[{"Project":1}]})",
        R"({"Data":[{"Project":"1","AdType":2}]})",
        R"({"Data":[{"Project":1.0,"AdType":2}]})",
        R"({"Data":[{"Project":1e2,"AdType":2}]})",
        R"({"Data":[{)" + kOk + R"(,"Name":null}]})",
        R"({"Data":[{)" + kOk + R"(,"Name":7}]})",
        R"({"Data":[{"Project":2147483648,"AdType":2}]})",
        R"({"Data":[{"Project":"x","Project":1,"AdType":2}]})",
        // Not JSON.
        R"({"Data":[{"Project":01,"AdType":2}]})",
        R"({"Data":[{"Project":-,"AdType":2}]})",
        R"({"Data":[{)" + kOk + R"(},]})",
        R"({"Data":[{)" + kOk + R"(,}]})",
        R"({"Data":[{)" + kOk + R"(}])",
        R"({"Data":[{)" + kOk + R"(}]} x)",
        R"({"Data":[{)" + kOk + R"(,"Name":"a\x"}]})",
        R"({"Data":[{)" + kOk + R"(,"Name":"\ud83d"}]})",
        R"({"Data":[{)" + kOk + R"(,"Name":"\ude00"}]})",
        R"({"Data":[{)" + kOk + R"(,"Name":"\u12g4"}]})",
        R"({"Data":[{)" + kOk + R"(,"On":tru}]})",
        "{\"Data\":[{" + kOk + ",\"Name\":\"a\tb\"}]}",
        "{\"Data\":[{" + kOk + ",\"Name\":\"\xC0\xAF\"}]}",
        "{\"Data\":[{" + kOk + ",\"Name\":\"\xE0\x9F\xBF\"}]}",
        "{\"Data\":[{" + kOk + ",\"Name\":\"\xED\xA0\x80\"}]}",
        "{\"Data\":[{" + kOk + ",\"Name\":\"\xF4\x90\x80\x80\"}]}",
        "{\"Data\":[{" + kOk + ",\"Name\":\"\xC3\"}]}",
        std::string("{\"Data\":[]}") + '\0',
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Reader::Read<CrossPromoURL>(text, kMembers, kNoCap).has_value());
    }
}

}  // namespace
