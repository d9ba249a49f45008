/*
 * Checks three small services: the review request counter, the leaderboard settings and the UTC
 * clock with its ISO 8601 text. The first two keep their state behind static calls, so the order
 * of steps within a test matters, as when rejected settings must leave an earlier list in place.
 * Parsing and formatting of times need no engine and run without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/GameServicesSettings.h"
#include "platform/services/ReviewRequest.h"
#include "platform/services/UtcClock.h"
#include "tests/platform/services/EngineFixture.h"

namespace {

using engine::GameServicesSettings;
using engine::UtcClock;

class ServicesMiscTest : public servicestest::EngineFixture {};

TEST_F(ServicesMiscTest, ReviewRequestsAreCountedAndLoggedOnly) {
    int handled = 0;
    engine::ReviewRequest::SetHandler([&] { ++handled; });
    engine::ReviewRequest::RequestReview();
    engine::ReviewRequest::RequestReview();
    EXPECT_EQ(engine::ReviewRequest::requestCount(), 2);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(log().Count(engine::ReviewRequest::kLogMessage), 2);
    // The count belongs to one engine run: it starts again from zero after a restart.
    RestartEngine();
    EXPECT_EQ(engine::ReviewRequest::requestCount(), 0);
}

TEST_F(ServicesMiscTest, LeaderboardSettingsKeepOrderAndSkipBadEntries) {
    EXPECT_TRUE(GameServicesSettings::leaderboards().empty()) << "no settings asset, no leaderboards";

    // The entry without a globalId is dropped, and of the two entries named days the first one
    // wins, so the list is days, coins in file order. The load still succeeds despite the skipped
    // entries.
    ASSERT_TRUE(GameServicesSettings::LoadFromJson(R"({"leaderboards": [
        {"globalId": "days", "name": "Days taught", "iosId": "ios.days", "androidId": "CgkI_days"},
        {"name": "no id"},
        {"globalId": "coins", "name": "Coins", "iosId": "ios.coins", "androidId": "CgkI_coins"},
        {"globalId": "days", "name": "duplicate"}]})"));
    const auto& boards = GameServicesSettings::leaderboards();
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0].globalId, "days");
    EXPECT_EQ(boards[0].androidId, "CgkI_days");
    EXPECT_EQ(boards[1].globalId, "coins");
    // Find returns a pointer that is null for an unknown id, so it is checked before the next line
    // follows it.
    ASSERT_NE(GameServicesSettings::Find("coins"), nullptr);
    EXPECT_EQ(GameServicesSettings::Find("coins")->iosId, "ios.coins");

    // An object without a leaderboards member is rejected just like a wrong root, a wrong member
    // type or broken text.
    for (const char* bad : {"[1, 2]", "{\"leaderboards\": 3}", "not json", "{}"})
        EXPECT_FALSE(GameServicesSettings::LoadFromJson(bad)) << bad;
    EXPECT_EQ(GameServicesSettings::leaderboards().size(), 2u) << "bad settings keep the previous list";

    // An empty list given directly is accepted and clears the settings, unlike the rejected texts
    // above.
    GameServicesSettings::SetLeaderboards({});
    EXPECT_TRUE(GameServicesSettings::leaderboards().empty());
}

TEST(UtcClockTest, IsoTextRoundTripsAndRejectsMalformedTimes) {
    struct Case {
        const char* text;
        int64_t seconds;
    };
    // The rows cover the epoch itself, the last second of a leap day and, with -1, the second
    // before the epoch, which must not be mistaken for a failure.
    const Case good[] = {{"1970-01-01T00:00:00Z", 0},
                         {"2026-12-23T20:00:00Z", 1798056000},
                         {"2024-02-29T23:59:59Z", 1709251199},
                         {"1969-12-31T23:59:59Z", -1}};
    for (const auto& c : good) {
        EXPECT_EQ(UtcClock::ParseIso8601(c.text), c.seconds) << c.text;
        EXPECT_EQ(UtcClock::FormatIso8601(static_cast<double>(c.seconds)), c.text);
    }
    // A fraction is accepted but cut off, not rounded: .750 does not move the result up to the
    // next second.
    EXPECT_EQ(UtcClock::ParseIso8601("2026-12-23T20:00:00.750Z"), 1798056000);
    EXPECT_EQ(UtcClock::ParseIso8601("2026-12-23T20:00:00+00:00"), 1798056000);
    // The fraction .125 is exact in binary, so the expected milliseconds do not depend on
    // rounding.
    EXPECT_EQ(UtcClock::FormatIso8601(1798056000.125, true), "2026-12-23T20:00:00.125Z");

    // Each text breaks one rule, among them a missing zone, 30 February, hour 24, a dot without
    // digits and an offset other than zero.
    for (const char* bad :
         {"", "2026-12-23", "2026-12-23 20:00:00Z", "2026-02-30T00:00:00Z", "2026-12-23T24:00:00Z",
          "2026-12-23T20:00:00", "2026-12-23T20:00:00+01:00", "2026-12-23T20:00:00.Z", "2026-1x-23T20:00:00Z"})
        EXPECT_EQ(UtcClock::ParseIso8601(bad), std::nullopt) << bad;
}

TEST_F(ServicesMiscTest, UtcTimeAdvancesWithTheEngineClock) {
    UtcClock::Set(1798056000.0);
    StepSeconds(3600);
    // The tolerance allows for an hour made of many frames not adding up to exactly 3600 seconds.
    EXPECT_NEAR(UtcClock::Now(), 1798056000.0 + 3600.0, 0.2);
}

}  // namespace
