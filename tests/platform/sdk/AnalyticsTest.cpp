/*
 * Checks the analytics and attribution SDKs through the event log they share. Calls made on Sdk
 * end up as lines of JSON in the data folder, and Lines reads them back for the tests to compare.
 * Analytics events count only after Initialize has succeeded, while a connecting attribution
 * client writes its line independently of that. AnalyticsIdRules is also tested directly, without
 * an engine.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsIdRules.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/IAttributionSdk.h"
#include "platform/sdk/Sdk.h"
#include "platform/services/UtcClock.h"
#include "tests/platform/services/EngineFixture.h"

namespace {

using engine::AnalyticsIdRules;
using engine::ProgressionStatus;
using engine::Sdk;
using nlohmann::json;

const std::string kGameKey = "0123456789abcdef0123456789abcdef";
const std::string kSecretKey = "fedcba9876543210fedcba9876543210fedcba98";
const std::string kAttributionKey = "QZ7RWM2KD9HVPLC4TNBX8GFJ6YSA3EU5";

class AnalyticsTest : public servicestest::EngineFixture {
protected:
    // Reads the whole file again on each call. A missing file gives an empty list, and a line that
    // is not valid JSON makes parse throw, which fails the test.
    std::vector<json> Lines() {
        std::vector<json> lines;
        std::istringstream text(ReadFile(engine::AnalyticsLog::kFileName));
        for (std::string line; std::getline(text, line);) lines.push_back(json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsTest, EventsBecomeNumberedLinesWithoutTheKeys) {
    // Sets a known time, so the stamp of the first line can be compared exactly; the quarter
    // second becomes .250.
    engine::UtcClock::Set(1798056000.25);
    auto& analytics = Sdk::analytics();
    analytics.AddDesignEvent("Too:Early");  // dropped: not initialised
    analytics.Initialize(kGameKey, kSecretKey);
    analytics.AddProgressionEvent(ProgressionStatus::Start, "12");
    analytics.AddProgressionEvent(ProgressionStatus::Start, "GamePlay", "12");
    Step();
    analytics.AddProgressionEvent(ProgressionStatus::Complete, "12");
    analytics.AddDesignEvent("OrvikAds:Clicked:Apple:BANNER:Hall Monitor", 2.5f);
    auto client = Sdk::attribution().Create(kAttributionKey);
    EXPECT_EQ(Sdk::attribution().Create(kAttributionKey), client) << "one client per key";
    client->Connect();

    auto lines = Lines();
    // One session line from Initialize, three progression events, one design event and one
    // connect. The event sent too early leaves no line and uses up no number.
    ASSERT_EQ(lines.size(), 6u);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Numbers start at 1 and run on across categories, so the attribution line takes 6.
        EXPECT_EQ(lines[i]["seq"], i + 1);
        std::string time = lines[i]["time"];
        // A stamp such as 2026-12-23T20:00:00.250Z has 24 characters, with the point at index 19.
        EXPECT_TRUE(time.size() == 24 && time[19] == '.' && engine::UtcClock::ParseIso8601(time)) << time;
        EXPECT_EQ(lines[i]["session"], Sdk::eventLog().sessionId());
        EXPECT_FALSE(lines[i].contains("rejected")) << lines[i].dump();
    }
    EXPECT_EQ(lines[0]["time"], "2026-12-23T20:00:00.250Z");
    EXPECT_EQ(lines[0]["category"], "session");
    EXPECT_EQ(lines[1]["category"], "progression");
    EXPECT_EQ(lines[1]["status"], "Start");
    EXPECT_EQ(lines[1]["progression01"], "12");
    // A part that was not given is left out, not written as an empty string.
    EXPECT_FALSE(lines[1].contains("progression02"));
    // The event id joins the status and the given parts with colons.
    EXPECT_EQ(lines[2]["eventId"], "Start:GamePlay:12");
    EXPECT_EQ(lines[2]["progression02"], "12");
    EXPECT_EQ(lines[3]["status"], "Complete");
    EXPECT_EQ(lines[4]["category"], "design");
    EXPECT_EQ(lines[4]["eventId"], "OrvikAds:Clicked:Apple:BANNER:Hall Monitor");
    EXPECT_EQ(lines[4]["value"], 2.5);
    EXPECT_EQ(lines[5]["category"], "attribution");
    EXPECT_EQ(lines[5]["event"], "connect");
    // Only the length of the key is written, which helps to spot a wrong key without revealing it.
    EXPECT_EQ(lines[5]["apiKeyLength"], 32);

    std::string file = ReadFile(engine::AnalyticsLog::kFileName), logged = AllLogText();
    for (const std::string& key : {kGameKey, kSecretKey, kAttributionKey}) {
        EXPECT_EQ(file.find(key), std::string::npos) << key;
        EXPECT_EQ(logged.find(key), std::string::npos) << key;
    }
    EXPECT_TRUE(log().Contains("not initialised; design event dropped"));
}

TEST_F(AnalyticsTest, ALaterSessionAppendsUnderItsOwnId) {
    Sdk::analytics().Initialize(kGameKey, kSecretKey);
    std::string first = Sdk::eventLog().sessionId();
    // The data folder stays the same, so the second session writes to the file that the first one
    // left.
    RestartEngine();
    Sdk::analytics().Initialize(kGameKey, kSecretKey);
    Sdk::analytics().AddDesignEvent("Menu:Opened");
    auto lines = Lines();
    // Two session lines and one design event. Numbering begins again at 1 with the new session.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["session"], first);
    EXPECT_NE(lines[1]["session"], first);
    EXPECT_EQ(lines[1]["seq"], 1);
    EXPECT_EQ(lines[2]["seq"], 2);
}

TEST_F(AnalyticsTest, MissingKeysLeaveTheSdkStoppedAndTheAttributionUnconnected) {
    // One empty key is enough to keep analytics stopped, so the progression event below leaves no
    // line.
    Sdk::analytics().Initialize(kGameKey, "");
    EXPECT_FALSE(Sdk::analytics().isInitialized());
    Sdk::analytics().AddProgressionEvent(ProgressionStatus::Start, "1");
    Sdk::attribution().Create("")->Connect();
    // A key of the wrong form is warned about but still used; its 14 characters show up in the
    // line.
    Sdk::attribution().Create("lower-case-key")->Connect();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << "only the malformed-but-present key connects";
    EXPECT_EQ(lines[0]["apiKeyLength"], 14);
    EXPECT_TRUE(log().Contains("not 32 upper-case letters and digits"));
    EXPECT_TRUE(log().Contains("no API key; not connected"));
}

TEST(AnalyticsIdRulesTest, NamesAndDesignIdsFollowTheServiceRules) {
    // 64 characters is the longest part allowed. The limit applies to each part, so two such parts
    // joined by a colon pass with 129 characters.
    const std::string longest(64, 'a'), tooLong(65, 'a');
    struct Case {
        std::string id;
        bool validName;
        bool validDesignId;
    };
    // A design id is one to five parts separated by colons, each following the rules for names. A
    // name is a single part, so any colon makes it invalid.
    const Case cases[] = {
        {"12", true, true},
        {"GamePlay", true, true},
        {"Level 1 (hard)!?_.-", true, true},
        {longest, true, true},
        {tooLong, false, false},
        {"", false, false},
        {"Kid's Game", false, false},
        {"Caf\xc3\xa9", false, false},
        {"tab\there", false, false},
        {"OrvikAds:Displayed:Google:INTERSTITIAL:Hall Monitor", false, true},
        {"a:b:c:d:e", false, true},
        {"a:b:c:d:e:f", false, false},
        {"a::b", false, false},
        {":a", false, false},
        {"a:", false, false},
        {"a:" + tooLong, false, false},
        {longest + ":" + longest, false, true},
    };
    for (const auto& c : cases) {
        // The checks return a problem or nothing, so an empty optional means the id is valid.
        EXPECT_EQ(!AnalyticsIdRules::CheckProgressionName(c.id).has_value(), c.validName) << "name \"" << c.id << "\"";
        EXPECT_EQ(!AnalyticsIdRules::CheckDesignEventId(c.id).has_value(), c.validDesignId) << "id \"" << c.id << "\"";
    }
}

TEST_F(AnalyticsTest, RuleBreakingEventsAreWarnedAboutAndMarked) {
    auto& analytics = Sdk::analytics();
    analytics.Initialize(kGameKey, kSecretKey);
    analytics.AddDesignEvent("OrvikAds:Clicked:Google:ICON:Kid's Game");
    analytics.AddDesignEvent("Menu::Opened");
    // JSON has no way to write infinity, so the line is kept without its value.
    analytics.AddDesignEvent("Score:Final", std::numeric_limits<float>::infinity());
    // The third part is given while the second is empty, which breaks the order of parts.
    analytics.AddProgressionEvent(ProgressionStatus::Fail, "World", "", "Boss");
    analytics.AddProgressionEvent(ProgressionStatus::Undefined, "World");
    analytics.AddProgressionEvent(ProgressionStatus::Start, "");

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 7u) << "rule-breaking events are still written";
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(lines[i].contains("rejected")) << lines[i].dump();
    EXPECT_EQ(lines[1]["rejected"], "part 5 contains '''");
    // "Menu::Opened" splits into "Menu", an empty part and "Opened"; parts are counted from 1.
    EXPECT_EQ(lines[2]["rejected"], "part 2 is empty");
    EXPECT_FALSE(lines[3].contains("value"));
    EXPECT_EQ(log().Count("would be rejected by the analytics service"), 6);
}

}  // namespace
