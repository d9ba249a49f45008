// The two cross-promotion replies read from their text: which replies give records and which are refused,
// what each record holds, and every line logged on the way (the kit's lines and the JSON reader's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/shared/JsonHelper.h"
#include "platform/engine/LogText.h"
#include "tests/kit/crosspromo/CrossPromoTestEnvironment.h"

namespace crosspromotest {
namespace {

using OrvikInteractive::OrvikAds::PromoText;

// A record as "Name|Project|AdType|FileLink|DownloadLink", so a table row can state a whole reply's outcome.
std::string Describe(const CrossPromoURL& r) {
    // A text member the reply leaves out shows as nothing between the bars: Project -3 and AdType
    // 4 alone give "|-3|4||".
    return r.Name + "|" + std::to_string(r.Project) + "|" + std::to_string(r.AdType) + "|" + r.FileLink + "|" +
           r.DownloadLink;
}

class OrvikAdsReplies : public CrossPromoTest {
protected:
    // Copies the messages in the order they were logged, so that comparing with a whole list also
    // catches a line too many or in the wrong place.
    std::vector<std::string> Logged() {
        std::vector<std::string> messages;
        for (const auto& line : log().lines()) messages.push_back(line.message);
        return messages;
    }
};

// Exactly 88 bytes long, and byte positions expected in AdFileReplies depend on it: after the 9
// bytes of {"Data":[ the cut-off reply is 97 long and fails at 98, one past its end. A change to
// this record's length moves those numbers.
const std::string kOne = R"({"Name":"Seven","Project":7,"AdType":1,"FileLink":"7/i.png","DownloadLink":"market://s"})";

// A reply list holds at most kMaxReplyRecords records and, read as a JSON document, JsonHelper::kMaxValues values:
// in the plain form, in a form only the JSON reader reads, and with the values nested inside one record.
TEST_F(OrvikAdsReplies, RepliesOverTheCountCapsAreRefused) {
    // The extra text goes inside each record, before its closing brace, so it must start with a
    // comma. The fraction in "Rating":4.5 is what makes the one-pass reader decline the text and
    // leave it to the JSON reader.
    auto records = [](size_t count, const std::string& extra) {
        std::string text = R"({"Data":[)";
        for (size_t i = 0; i < count; ++i)
            text += (i ? "," : "") + std::string(R"({"Project":7,"AdType":1)") + extra + "}";
        return text + "]}";
    };
    std::string nested = R"({"Data":[{"Project":7,"AdType":1,"Tags":[0)";
    // Starts at 1 because the text above already holds the first 0: Tags ends up with kMaxValues
    // numbers, and Project and AdType take the document over the cap. With a single record, the
    // record cap cannot be what refuses it.
    for (size_t i = 1; i < JsonHelper::kMaxValues; ++i) nested += ",0";
    nested += "]}]}";
    struct Case {
        const char* name;
        std::string reply;
        bool accepted;
    };
    const Case cases[] = {
        {"plain records at the cap", records(OrvikAds::kMaxReplyRecords, ""), true},
        {"plain records over the cap", records(OrvikAds::kMaxReplyRecords + 1, ""), false},
        {"JSON-only records at the cap", records(OrvikAds::kMaxReplyRecords, R"(,"Rating":4.5)"), true},
        {"JSON-only records over the cap", records(OrvikAds::kMaxReplyRecords + 1, R"(,"Rating":4.5)"), false},
        {"one record with too many nested values", nested, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the cases of one test; without clearing, a line from an earlier
        // refusal would satisfy the check for a later one.
        log().Clear();
        const auto parsed = OrvikAds::ParseAdFiles(c.reply);
        // Ends the test on a mismatch, because parsed is dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(parsed->size(), OrvikAds::kMaxReplyRecords);
        } else {
            EXPECT_TRUE(log().Contains("Brannock: Cross-promotion ad-file list is not in the expected form"));
        }
    }
}

// A refusal shows in the log in one of three ways: a syntax error or a wrong outer shape logs the
// JSON reader's line and then the kit's, a wrong or missing member logs the kit's alone, and an
// error word logs the whole reply behind "Brannock: " with no JSON line.
TEST_F(OrvikAdsReplies, AdFileReplies) {
    struct Case {
        const char* name;
        std::string reply;
        bool accepted;
        std::vector<std::string> records;  // when accepted
        std::vector<std::string> logged;   // every line, in order; "=reply" stands for the kit line quoting it
    };
    const std::string formRefused = "Brannock: Cross-promotion ad-file list is not in the expected form: ";
    // Positions in the syntax lines count from 1, and a text that ends too early fails one past
    // its length. In the leading-zero row the 0 is byte 21 and the 7 after it byte 22, which is
    // the position reported. An integer outside the range of int, such as 2147483648, does not
    // refuse the reply: the record is kept with 0 in that field and a line names the member. An
    // error word refuses even well-formed JSON, as the game named "FaILeD Quest" shows.
    const Case cases[] = {
        {"one record", "{\"Data\":[" + kOne + "]}", true, {"Seven|7|1|7/i.png|market://s"}, {}},
        {"empty list", R"({"Data":[]})", true, {}, {}},
        {"spaced across lines, members in another order, others ignored, optional ones missing",
         "\r\n { \"Data\" : [\n\t{ \"AdType\" : 4 , \"Rating\": 4.5, \"Extra\": {\"a\": [1, null, true]},\n"
         "  \"Project\" : -3 } ,\n{\"Project\":0,\"AdType\":0,\"Name\":\"\",\"Tags\":[\"x\"],\"Off\":false,"
         "\"Gone\":null} ] , \"Count\": 2 }  \n",
         true,
         {"|-3|4||", "|0|0||"},
         {}},
        {"escapes and UTF-8 in texts",
         R"({"Data":[{"Name":"Caf\u00e9 \"Q\" \\ \/ \n\t Ünïcode \ud83d\ude00","Project":1,"AdType":2,)"
         R"("FileLink":"1/a b.jpg","DownloadLink":"x"}]})",
         true,
         {"Café \"Q\" \\ / \n\t Ünïcode \xF0\x9F\x98\x80|1|2|1/a b.jpg|x"},
         {}},
        {"a repeated member: the last one counts",
         R"({"Data":[{"Project":1,"AdType":2,"Project":5}]})",
         true,
         {"|5|2||"},
         {}},
        {"minus zero and the ends of the integer range",
         R"({"Data":[{"Project":-0,"AdType":2147483647},{"Project":-2147483648,"AdType":1}]})",
         true,
         {"|0|2147483647||", "|-2147483648|1||"},
         {}},
        {"an integer beyond the field's range is logged and left at zero",
         R"({"Data":[{"Project":2147483648,"AdType":1},{"Project":1,"AdType":-99999999999}]})",
         true,
         {"|0|1||", "|1|0||"},
         {"JSON: member \"[0].Project\" value 2147483648 is out of range; keeping the current value",
          "JSON: member \"[1].AdType\" value -99999999999 is out of range; keeping the current value"}},
        {"a whole number written as a fraction", R"({"Data":[{"Project":7.0,"AdType":1}]})", false, {}, {"=reply"}},
        {"a project as text", R"({"Data":[{"Project":"7","AdType":1}]})", false, {}, {"=reply"}},
        {"no ad type", R"({"Data":[{"Project":7,"FileLink":"7/i.png"}]})", false, {}, {"=reply"}},
        {"a link that is not text", R"({"Data":[{"Project":7,"AdType":1,"FileLink":null}]})", false, {}, {"=reply"}},
        {"a name that is not text", R"({"Data":[{"Project":7,"AdType":1,"Name":5}]})", false, {}, {"=reply"}},
        {"an element that is not an object", "{\"Data\":[" + kOne + ",3]}", false, {}, {"=reply"}},
        {"a list that is not in Data",
         "[" + kOne + "]",
         false,
         {},
         {"JSON: expected an object holding a \"Data\" array, got array", "=reply"}},
        {"Data that is not a list",
         R"({"Data":{"Project":7,"AdType":1}})",
         false,
         {},
         {"JSON: no \"Data\" array in the wrapped text", "=reply"}},
        {"cut off",
         "{\"Data\":[" + kOne,
         false,
         {},
         {"JSON: cannot parse text: syntax error at byte 98 of 97", "=reply"}},
        {"text after the list",
         "{\"Data\":[]} x",
         false,
         {},
         {"JSON: cannot parse text: syntax error at byte 13 of 13", "=reply"}},
        {"a trailing comma",
         "{\"Data\":[" + kOne + ",]}",
         false,
         {},
         {"JSON: cannot parse text: syntax error at byte 99 of 100", "=reply"}},
        {"a leading zero",
         R"({"Data":[{"Project":07,"AdType":1}]})",
         false,
         {},
         {"JSON: cannot parse text: syntax error at byte 22 of 36", "=reply"}},
        {"a project beyond a double", R"({"Data":[{"Project":1e999,"AdType":1}]})", false, {}, {"=reply"}},
        {"text after a NUL byte",
         "{\"Data\":[" + kOne + "]}" + std::string("\0 not json", 10),
         false,
         {},
         {"JSON: cannot parse text: a NUL byte at byte 100 of 109", "=reply"}},
        {"bytes that are not UTF-8",
         "{\"Data\":[{\"Project\":7,\"AdType\":1,\"Name\":\"\xC3(\"}]}",
         false,
         {},
         {"JSON: cannot parse text: syntax error at byte 43 of 47", "=reply"}},
        {"a control character in a text",
         "{\"Data\":[{\"Project\":7,\"AdType\":1,\"Name\":\"a\tb\"}]}",
         false,
         {},
         {"JSON: cannot parse text: syntax error at byte 43 of 48", "=reply"}},
        {"a byte-order mark before the text",
         "\xEF\xBB\xBF{\"Data\":[" + kOne + "]}",
         true,
         {"Seven|7|1|7/i.png|market://s"},
         {}},
        {"an error text from the server",
         "Invalid Request! Signature mismatch.",
         false,
         {},
         {"Brannock: Invalid Request! Signature mismatch."}},
        {"an error word in any case inside a record",
         R"({"Data":[{"Name":"FaILeD Quest","Project":7,"AdType":1}]})",
         false,
         {},
         {"Brannock: {\"Data\":[{\"Name\":\"FaILeD Quest\",\"Project\":7,\"AdType\":1}]}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        const auto parsed = OrvikAds::ParseAdFiles(c.reply);
        ASSERT_EQ(parsed.has_value(), c.accepted);
        if (parsed) {
            std::vector<std::string> described;
            for (const CrossPromoURL& record : *parsed) described.push_back(Describe(record));
            EXPECT_EQ(described, c.records);
        }
        std::vector<std::string> expected;
        // The quoted reply goes through LogText::Outside here too, so the rows need not spell out
        // how a reply is rendered in the log.
        for (const std::string& line : c.logged)
            expected.push_back(line == "=reply" ? formRefused + engine::LogText::Outside(c.reply) : line);
        // Compared as whole lists, so a row with no expected lines demands a silent parse.
        EXPECT_EQ(Logged(), expected);
    }
}

// The reply is two JSON lists on separate lines, ids first and messages second. The two are not
// matched up: ids {7} come back beside messages for 7 and 3, and ids {4} beside the same two.
TEST_F(OrvikAdsReplies, ProjectListReplies) {
    struct Case {
        const char* name;
        std::string reply;
        bool accepted;
        // In the order of the reply, not sorted: 7 stays before 3.
        std::vector<int> ids;
        std::vector<std::string> texts;  // "project:message"
        std::vector<std::string> logged;
    };
    const std::string formRefused = "Brannock: Cross-promotion project list is not in the expected form: ";
    // Its second message is empty, which is accepted; a record without PromoMessage is refused.
    const std::string texts = R"({"Data":[{"Project":7,"PromoMessage":"Play seven"},{"Project":3,"PromoMessage":""}]})";
    // Id is renamed to Project before the first line is parsed, which shows in the expected log:
    // the out-of-range row names [0].Project, and the cut-off ids line of 17 bytes is reported as
    // 22, five more for the longer name. The cut-off messages line counts from its own start, so
    // it fails at byte 10 of 9. The no-message text and an error word refuse the reply without a
    // log line, unlike an error word in an ad-file reply.
    const Case cases[] = {
        {"ids and messages", "{\"Data\":[{\"Id\":7},{\"Id\":3}]}\n" + texts, true, {7, 3}, {"7:Play seven", "3:"}, {}},
        {"line ends with a carriage return, lines after the second ignored",
         "{\"Data\":[{\"Id\":7, \"Name\":\"Idle\"}]}\r\n" + texts + "\r\nanything",
         true,
         {7},
         {"7:Play seven", "3:"},
         {}},
        {"no games", "{\"Data\":[]}\n{\"Data\":[]}", true, {}, {}, {}},
        {"already named Project", "{\"Data\":[{\"Project\":4}]}\n" + texts, true, {4}, {"7:Play seven", "3:"}, {}},
        {"an id beyond the field's range",
         "{\"Data\":[{\"Id\":4294967296}]}\n" + texts,
         true,
         {0},
         {"7:Play seven", "3:"},
         {"JSON: member \"[0].Project\" value 4294967296 is out of range; keeping the current value"}},
        {"one line", "{\"Data\":[{\"Id\":7}]}", false, {}, {}, {"=reply"}},
        {"ids that are not numbers", "{\"Data\":[{\"Id\":\"seven\"}]}\n" + texts, false, {}, {}, {"=reply"}},
        {"a message that is missing",
         "{\"Data\":[{\"Id\":7}]}\n{\"Data\":[{\"Project\":7}]}",
         false,
         {},
         {},
         {"=reply"}},
        {"ids cut off",
         "{\"Data\":[{\"Id\":7}\n" + texts,
         false,
         {},
         {},
         {"JSON: cannot parse text: syntax error at byte 23 of 22", "=reply"}},
        {"messages cut off",
         "{\"Data\":[{\"Id\":7}]}\n{\"Data\":[",
         false,
         {},
         {},
         {"JSON: cannot parse text: syntax error at byte 10 of 9", "=reply"}},
        {"the no-message text",
         "{\"Data\":[{\"Id\":7}]}\n{\"Data\":[{\"Project\":7,\"PromoMessage\":\"" +
             std::string(OrvikAds::kNoPromoMessage) + "\"}]}",
         false,
         {},
         {},
         {}},
        {"an error word",
         "{\"Data\":[{\"Id\":7}]}\n{\"Data\":[{\"Project\":7,\"PromoMessage\":\"Sorry\"}]}",
         false,
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        const auto list = OrvikAds::ParseProjectList(c.reply);
        ASSERT_EQ(list.has_value(), c.accepted);
        if (list) {
            EXPECT_EQ(list->projectIds, c.ids);
            std::vector<std::string> described;
            for (const PromoText& text : list->promoTexts)
                described.push_back(std::to_string(text.Project) + ":" + text.PromoMessage);
            EXPECT_EQ(described, c.texts);
        }
        std::vector<std::string> expected;
        for (const std::string& line : c.logged)
            expected.push_back(line == "=reply" ? formRefused + engine::LogText::Outside(c.reply) : line);
        // The refused rows that expect no lines are as strict as the others: a line logged for
        // them fails the test.
        EXPECT_EQ(Logged(), expected);
    }
}

}  // namespace
}  // namespace crosspromotest
