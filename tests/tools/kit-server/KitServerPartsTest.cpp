// The stand-in server's pure parts: form decoding, fault specs, the request log and the registry.
#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "tools/kit-server/EndpointRegistry.h"
#include "tools/kit-server/FaultTable.h"
#include "tools/kit-server/RegionReply.h"
#include "tools/kit-server/RequestLog.h"
#include "tools/kit-server/UrlForm.h"

namespace kitserver {
namespace {

struct ParseCase {
    const char* text;
    FormFields fields;
};

// GoogleTest prints parameters with this operator, so a failing case is shown by its input text.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
    return out << "\"" << c.text << "\"";
}

class UrlFormParseTest : public testing::TestWithParam<ParseCase> {};

// The comparison covers order and repeats as well as values: "b=2&a=1&b=3" must give three fields,
// with b both first and last.
TEST_P(UrlFormParseTest, KeepsOrderAndDecodes) {
    EXPECT_EQ(UrlForm::Parse(GetParam().text), GetParam().fields);
}

// Splitting comes before decoding, so "%26%3D=%3D%26" is one field named "&=" with value "=&".
// Only the first "=" of a pair divides it, a plus sign means a space, and a name without "=" gets
// an empty value. Empty pairs vanish, while broken escapes such as "%zz" stay as they were
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlFormParseTest,
    testing::Values(ParseCase{"", {}}, ParseCase{"b=2&a=1&b=3", {{"b", "2"}, {"a", "1"}, {"b", "3"}}},
                    ParseCase{"x=a%20b+c%2Bd", {{"x", "a b c+d"}}}, ParseCase{"%26%3D=%3D%26", {{"&=", "=&"}}},
                    ParseCase{"u=%C3%A9%F0%9F%8E%93", {{"u", "\xC3\xA9\xF0\x9F\x8E\x93"}}},
                    ParseCase{"flag&empty=&&z=1", {{"flag", ""}, {"empty", ""}, {"z", "1"}}},
                    ParseCase{"a=b=c", {{"a", "b=c"}}}, ParseCase{"bad=%zz%4%", {{"bad", "%zz%4%"}}}));

struct FaultCase {
    const char* text;
    const char* canonical;  // nullptr: refused
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) {
    return out << "\"" << c.text << "\"";
}

class FaultSpecParseTest : public testing::TestWithParam<FaultCase> {};

// Accepted specs are checked through ToString, which gives one fixed form. A refusal must also
// leave a message in error.
TEST_P(FaultSpecParseTest, ParsesKnownItemsAndRefusesTheRest) {
    std::string error;
    const auto spec = FaultSpec::Parse(GetParam().text, &error);
    // Tests the pointer, not the text: "none" is accepted and its canonical form is the empty
    // string, whereas an empty input is refused.
    if (GetParam().canonical) {
        ASSERT_TRUE(spec) << error;
        EXPECT_EQ(spec->ToString(), GetParam().canonical);
    } else {
        EXPECT_FALSE(spec);
        EXPECT_FALSE(error.empty());
    }
}

// Spaces around items are ignored and the output order is fixed: trickle, status, latency comes
// back as status, latency, trickle. Refusals cover values just outside the status range (99 and
// 600), trailing characters, a negative latency, a zero trickle, an argument on drop and an empty
// item after a comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultSpecParseTest,
    testing::Values(FaultCase{"status:500", "status:500"}, FaultCase{"latency:2000", "latency:2000"},
                    FaultCase{"error-text", "error-text"}, FaultCase{"truncate", "truncate"},
                    FaultCase{"nonjson", "nonjson"}, FaultCase{"drop", "drop"}, FaultCase{"trickle:50", "trickle:50"},
                    FaultCase{"none", ""},
                    FaultCase{" trickle:5 , status:503 ,latency:10", "status:503,latency:10,trickle:5"},
                    FaultCase{"", nullptr}, FaultCase{"status", nullptr}, FaultCase{"status:99", nullptr},
                    FaultCase{"status:600", nullptr}, FaultCase{"status:5x", nullptr}, FaultCase{"latency:-1", nullptr},
                    FaultCase{"trickle:0", nullptr}, FaultCase{"drop:1", nullptr}, FaultCase{"explode", nullptr},
                    FaultCase{"status:500,", nullptr}));

TEST(FaultTableTest, ExactPathWinsOverWildcardAndEmptySpecClears) {
    FaultTable table;
    table.Set("*", *FaultSpec::Parse("latency:5"));
    table.Set("/a", *FaultSpec::Parse("status:500"));
    EXPECT_EQ(table.Find("/a").ToString(), "status:500");
    EXPECT_EQ(table.Find("/b").ToString(), "latency:5");
    // An empty spec removes the entry for the path instead of storing "no fault", so "/a" falls
    // back to the wildcard's latency:5.
    table.Set("/a", *FaultSpec::Parse("none"));
    EXPECT_EQ(table.Find("/a").ToString(), "latency:5");
    // Clear drops the wildcard too; otherwise "/a" would still find latency:5.
    table.Clear();
    EXPECT_TRUE(table.Find("/a").empty());
}

TEST(FaultTableTest, ParsesAssignmentsAndNamesTheProblem) {
    std::string path, error;
    FaultSpec spec;
    ASSERT_TRUE(FaultTable::ParseAssignment("/gdk/fetchproject.php=status:500", path, spec, error));
    EXPECT_EQ(path, "/gdk/fetchproject.php");
    EXPECT_EQ(spec.status, 500);
    // In turn: no "=" at all, a path without its leading slash, an unknown fault, and an empty
    // path.
    for (const char* bad : {"status:500", "gdk=status:500", "/x=boom", "=drop"}) {
        // Emptied each time so that a message from the previous case cannot pass for a new one.
        error.clear();
        EXPECT_FALSE(FaultTable::ParseAssignment(bad, path, spec, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Masking goes by field name and covers query and form fields alike. ProjectId, Platform and Brand
// must stay readable, so masking everything would fail as well.
TEST(RequestLogTest, MasksSecretValuesEverywhereAndKeepsOrder) {
    RequestLog log;
    LoggedRequest entry;
    entry.method = "POST";
    entry.path = "/em/fetchServerAdIds.php";
    entry.query = {{"api_key", "q"}};
    entry.fields = {{"Signature", "abc"},   {"ProjectId", "7"}, {"GASecretKey", "s"}, {"AdKey", "k"},
                    {"Platform", "Google"}, {"authToken", "t"}, {"Password", "p"},    {"Brand", "Pellgrove"}};
    // The same entry goes in twice: the log numbers requests itself, from 1, and does not merge
    // equal ones.
    log.Add(entry);
    log.Add(entry);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].seq, 1);
    EXPECT_EQ(entries[1].seq, 2);
    const FormFields expected = {{"Signature", "***"}, {"ProjectId", "7"},     {"GASecretKey", "***"},
                                 {"AdKey", "***"},     {"Platform", "Google"}, {"authToken", "***"},
                                 {"Password", "***"},  {"Brand", "Pellgrove"}};
    EXPECT_EQ(entries[0].fields, expected);
    EXPECT_EQ(entries[0].query, (FormFields{{"api_key", "***"}}));
    // The JSON text is a second way out of the log, so it is searched for the raw signature too.
    EXPECT_EQ(log.JsonLines().find("abc"), std::string::npos);
}

TEST(RequestLogTest, WritesOneParsableJsonLinePerRequestEvenForInvalidUtf8) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    RequestLog log(stream);
    LoggedRequest entry;
    entry.method = "POST";
    entry.path = "/x";
    // The bytes FF and FE never occur in UTF-8, and the JSON library throws on such text by
    // default. The newline must be escaped, or the record would spread over two lines. The names
    // run b, a to show that order is kept.
    entry.fields = {{"b", "\xFF\xFE"}, {"a", "line\nbreak"}};
    entry.status = 404;
    entry.fault = "status:404";
    log.Add(entry);
    // C requires a reposition between writing and reading the same stream, and the record starts
    // at the beginning.
    std::rewind(stream);
    char buffer[512] = {};
    // fgets stops at the first newline, so a successful parse shows that the whole record fits on
    // one line.
    ASSERT_NE(std::fgets(buffer, sizeof buffer, stream), nullptr);
    std::fclose(stream);
    const auto line = nlohmann::json::parse(buffer);
    EXPECT_EQ(line["seq"], 1);
    EXPECT_EQ(line["status"], 404);
    EXPECT_EQ(line["fault"], "status:404");
    EXPECT_EQ(line["fields"][0]["name"], "b");
    EXPECT_EQ(line["fields"][1]["value"], "line\nbreak");
}

// Five requests go into a log of three: numbers 1 and 2 are dropped, while 3 to 5 keep their
// numbers.
TEST(RequestLogTest, KeepsTheLatestEntriesCutToTheLimits) {
    ServerLimits limits;
    limits.logEntries = 3;
    limits.logValueBytes = 8;
    limits.logFields = 2;
    RequestLog log(nullptr, limits);
    LoggedRequest entry;
    entry.method = "POST";
    entry.path = "/x";
    entry.fields = {{"Data", std::string(64, 'd')}, {"AdKey", std::string(64, 's')}, {"c", "3"}, {"d", "4"}};
    for (int i = 0; i < 5; ++i) log.Add(entry);

    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.front().seq, 3);
    EXPECT_EQ(entries.back().seq, 5);
    // Of 64 bytes 8 are kept, which leaves 56 to report. AdKey is masked, not cut, so not even the
    // start of a secret shows. Two of the four fields fit, and a closing entry counts the other
    // two.
    const FormFields expected = {{"Data", "dddddddd...[+56 bytes]"}, {"AdKey", "***"}, {"...", "2 more fields"}};
    EXPECT_EQ(entries.back().fields, expected);
}

TEST(EndpointRegistryTest, RefusesBadOrDuplicatePathsAndFindsByExactPath) {
    EndpointRegistry registry;
    // Returns one field so that the call below can show which of two equal names is read.
    const PostHandler handler = [](const EndpointRequest& request) {
        return EndpointReply::Text(request.Field("ProjectId"));
    };
    // The first registration of a path stands. Later calls are refused for a repeated path, a
    // missing leading slash, the reserved "/__control/" prefix and a null handler.
    EXPECT_TRUE(registry.Add("/gdk/fetchproject.php", "project record", handler));
    EXPECT_FALSE(registry.Add("/gdk/fetchproject.php", "again", handler));
    EXPECT_FALSE(registry.Add("gdk/x.php", "no slash", handler));
    EXPECT_FALSE(registry.Add("/__control/x", "control", handler));
    EXPECT_FALSE(registry.Add("/y", "no handler", nullptr));
    // A trailing slash makes a different path; lookup does not normalise.
    EXPECT_EQ(registry.Find("/gdk/fetchproject.php/"), nullptr);
    const auto* endpoint = registry.Find("/gdk/fetchproject.php");
    ASSERT_NE(endpoint, nullptr);
    // ProjectId is sent twice, and Field gives the first value, 7. A text reply has status 200
    // unless told otherwise.
    const EndpointReply reply =
        endpoint->handler({"/gdk/fetchproject.php", {{"ProjectId", "7"}, {"ProjectId", "8"}}, {}});
    EXPECT_EQ(reply.body, "7");
    EXPECT_EQ(reply.status, 200);
}

TEST(RegionReplyTest, BodiesReadAsTheGameReadsThem) {
    EXPECT_EQ(nlohmann::json::parse(RegionReply::Body(Region::Eea))["is_request_in_eea_or_unknown"], true);
    EXPECT_EQ(nlohmann::json::parse(RegionReply::Body(Region::Other))["is_request_in_eea_or_unknown"], false);
    // The unknown region's body is still valid JSON, since parse would throw otherwise, but it is
    // not an object and so has no flag to read.
    EXPECT_FALSE(nlohmann::json::parse(RegionReply::Body(Region::Unknown)).is_object());
    // Each name must parse back to its own region. Spelling is exact, so the capitals in "EEA"
    // below are refused.
    for (const Region region : {Region::Eea, Region::Other, Region::Unknown})
        EXPECT_EQ(RegionReply::Parse(RegionReply::Name(region)), region);
    EXPECT_FALSE(RegionReply::Parse("EEA"));
}

}  // namespace
}  // namespace kitserver
