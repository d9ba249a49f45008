/*
 * Exercises the notification schedule from end to end through the static LocalNotifications calls:
 * scheduling, withdrawal, firing, catching up after the game was closed, and recovery from a
 * damaged file. Tests move time either by stepping engine frames or by restarting the engine and
 * setting UtcClock to a later second, so what they check after a restart must have survived it.
 * The last suite needs no engine and checks the calendar arithmetic of
 * NotificationSchedule::NextOccurrence on its own.
 */
#include "platform/services/LocalNotifications.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/services/NotificationSchedule.h"
#include "platform/services/UtcClock.h"
#include "tests/platform/services/EngineFixture.h"

namespace {

using engine::eNotificationRepeatInterval;
using engine::LocalNotification;
using engine::LocalNotifications;
using engine::NotificationSchedule;
using engine::NotificationType;
using engine::UtcClock;

constexpr int64_t kLaunch = 1798056000;  // 2026-12-23T20:00:00Z

// The reminder the kit schedules at each launch.
LocalNotification Reminder(const std::string& message, int64_t fireDate) {
    // Apart from message, which a caller may leave empty, the fields get non-empty values, so one
    // that is lost on the way through the stored schedule fails its comparison after a relaunch.
    LocalNotification n;
    n.title = "Classday";
    n.body = message;
    n.fireDate = fireDate;
    // Hourly repetition is what most of the expected dates below build on; a test that needs a
    // single firing overrides it.
    n.repeatInterval = eNotificationRepeatInterval::HOUR;
    n.userInfo = {{"data", "custom data"}};
    n.soundName = "Notification.mp3";
    n.ios.hasAction = true;
    n.ios.alertAction = "alert action";
    n.ios.badgeCount = 1;
    n.ios.categoryIdentifier = "reminder";
    n.ios.threadIdentifier = "daily";
    n.android.contentTitle = "Classday";
    n.android.tickerText = message;
    n.android.channelId = "reminders";
    n.android.smallIcon = "ic_stat";
    n.android.largeIcon = "Icon.png";
    n.android.group = "school";
    return n;
}

class LocalNotificationsTest : public servicestest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The clock is set after the base set-up, the same order as in Relaunch, so each test body
        // begins at kLaunch.
        UtcClock::Set(kLaunch);
    }
    // Stands for closing the game and opening it again at utc. The clock is set once the restart
    // is done, so the first notification call in the test body after this already sees the new
    // time.
    void Relaunch(int64_t utc) {
        RestartEngine();
        UtcClock::Set(static_cast<double>(utc));
    }
};

TEST_F(LocalNotificationsTest, ALaterLaunchSeesAndWithdrawsWhatAnEarlierOneScheduled) {
    LocalNotifications::RegisterTypes(engine::kAllNotificationTypes);
    ASSERT_TRUE(LocalNotifications::RegisterChannel({"reminders", "Reminders", "Come back to class", 4}));
    std::string id = LocalNotifications::Schedule(Reminder("The bell is ringing!", kLaunch + 6 * 3600));
    ASSERT_FALSE(id.empty());

    Relaunch(kLaunch + 3600);  // within the six hours: nothing has fired yet
    EXPECT_EQ(LocalNotifications::registeredTypes(), engine::kAllNotificationTypes);
    // The test must stop here on a wrong count, because the next line indexes the first channel.
    ASSERT_EQ(LocalNotifications::channels().size(), 1u);
    EXPECT_EQ(LocalNotifications::channels()[0].importance, 4);
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    // This reference points into pending, so it must not be used once pending is assigned again
    // after the second relaunch.
    const LocalNotification& n = pending[0];
    LocalNotification expected = Reminder("The bell is ringing!", kLaunch + 6 * 3600);
    EXPECT_EQ(n.identifier, id);
    EXPECT_EQ(n.title, expected.title);
    EXPECT_EQ(n.body, expected.body);
    EXPECT_EQ(n.fireDate, expected.fireDate);
    EXPECT_EQ(n.repeatInterval, eNotificationRepeatInterval::HOUR);
    EXPECT_EQ(n.userInfo, expected.userInfo);
    EXPECT_EQ(n.soundName, expected.soundName);
    EXPECT_EQ(n.ios.hasAction, true);
    EXPECT_EQ(n.ios.alertAction, expected.ios.alertAction);
    EXPECT_EQ(n.ios.badgeCount, 1);
    EXPECT_EQ(n.ios.categoryIdentifier, expected.ios.categoryIdentifier);
    EXPECT_EQ(n.ios.threadIdentifier, expected.ios.threadIdentifier);
    EXPECT_EQ(n.android.contentTitle, expected.android.contentTitle);
    EXPECT_EQ(n.android.tickerText, expected.android.tickerText);
    EXPECT_EQ(n.android.channelId, expected.android.channelId);
    EXPECT_EQ(n.android.smallIcon, expected.android.smallIcon);
    EXPECT_EQ(n.android.largeIcon, expected.android.largeIcon);
    EXPECT_EQ(n.android.group, expected.android.group);

    // The kit's launch: withdraw, clear, schedule anew.
    LocalNotifications::CancelAll();
    LocalNotifications::ClearDisplayed();
    std::string second = LocalNotifications::Schedule(Reminder("Homework is waiting.", kLaunch + 7 * 3600));
    EXPECT_NE(second, id) << "identifiers are not reused across launches";

    // Two hours is still before the second reminder's fire date at seven hours, so it is pending
    // unchanged. The count of one also proves that the withdrawal was stored: the first reminder,
    // due at six hours, would otherwise still be listed beside it.
    Relaunch(kLaunch + 2 * 3600);
    pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].body, "Homework is waiting.");
}

TEST_F(LocalNotificationsTest, DescribeListsPendingNotificationsWithOrWithoutAnEngine) {
    // Without an engine the listing reads the real clock, so the reminders lie far in the future.
    constexpr int64_t kFarAhead = kLaunch + 20LL * 365 * 24 * 3600;
    // An empty schedule is described by an empty string, not by an empty JSON array.
    EXPECT_EQ(LocalNotifications::Describe(), "");
    // The later reminder is scheduled first, so the order checked below has to come from the fire
    // dates and not from the order of the calls.
    LocalNotifications::Schedule(Reminder("later", kFarAhead + 7200));
    LocalNotifications::Schedule(Reminder("sooner", kFarAhead + 3600));

    // Shared by both listings so that they are held to the same content. A failed ASSERT inside
    // the lambda leaves only the lambda, and the test goes on to its next statement.
    auto check = [&](const std::string& text) {
        std::istringstream lines(text);
        std::vector<nlohmann::json> records;
        // The listing holds one complete JSON object per line, so each line is parsed by itself; a
        // malformed line throws and fails the test.
        for (std::string line; std::getline(lines, line);) records.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0]["body"], "sooner");
        EXPECT_EQ(records[0]["fireDate"], UtcClock::FormatIso8601(static_cast<double>(kFarAhead + 3600), false));
        EXPECT_EQ(records[0]["repeatInterval"], "HOUR");
        EXPECT_EQ(records[0]["android"]["largeIcon"], "Icon.png");
        EXPECT_EQ(records[1]["body"], "later");
    };
    check(LocalNotifications::Describe());
    // With the engine destroyed, the second listing must still find the same two records, in the
    // same order.
    engine_.reset();
    check(LocalNotifications::Describe());
}

TEST_F(LocalNotificationsTest, DueNotificationFiresDuringTheRunAndRepeatsHourly) {
    std::vector<LocalNotification> received;
    LocalNotifications::didReceiveLocalNotification().Add(this, 1, [&](LocalNotification n) { received.push_back(n); });
    std::string id = LocalNotifications::Schedule(Reminder("now", kLaunch + 5));

    // Time runs 0, 4, 6 seconds against a fire date at 5 seconds: nothing has arrived at 4, and
    // exactly one notification has by 6.
    StepSeconds(4);
    EXPECT_TRUE(received.empty());
    StepSeconds(2);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].identifier, id);
    // The handler is given the date that has just fired, while the pending record has already
    // moved on by an hour: 5 seconds for the one received, 3605 seconds for the one still waiting.
    EXPECT_EQ(received[0].fireDate, kLaunch + 5);

    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireDate, kLaunch + 5 + 3600);
    ASSERT_EQ(LocalNotifications::Displayed().size(), 1u);

    // This brings the run to 3606 seconds, just past the occurrence at 3605 and well before the
    // next at 7205, so exactly one more is received. The displayed list does not grow, because a
    // repeat of the same notification shares its entry.
    StepSeconds(3600);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(LocalNotifications::Displayed().size(), 1u) << "one entry per notification";
    LocalNotifications::ClearDisplayed();
    EXPECT_TRUE(LocalNotifications::Displayed().empty());
}

TEST_F(LocalNotificationsTest, WhatFiredWhileTheGameWasClosedIsDisplayedNotRaised) {
    // Both reminders are due at 60 seconds and differ in repetition, which decides whether a
    // record stays pending after it has fired.
    LocalNotification once = Reminder("once", kLaunch + 60);
    once.repeatInterval = eNotificationRepeatInterval::NONE;
    LocalNotifications::Schedule(once);
    LocalNotifications::Schedule(Reminder("hourly", kLaunch + 60));

    // The hourly dates are 60, 3660, 7260 and 10860 seconds after launch, and the game reopens at
    // 10830. Three have passed, so the next one is 10860, which is 60 + 3 * 3600 and lies 30
    // seconds ahead.
    Relaunch(kLaunch + 3 * 3600 + 30);
    int raised = 0;
    LocalNotifications::didReceiveLocalNotification().Add(this, 1, [&](LocalNotification) { ++raised; });
    auto pending = LocalNotifications::Pending();
    // The single reminder has had its one firing and is gone from the pending list, leaving the
    // hourly one.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].body, "hourly");
    EXPECT_EQ(pending[0].fireDate, kLaunch + 60 + 3 * 3600);
    // One entry for each notification, although the hourly one came due three times while the game
    // was closed.
    EXPECT_EQ(LocalNotifications::Displayed().size(), 2u);
    // A few frames give a belated event the chance to arrive before the count is checked.
    Step(3);
    EXPECT_EQ(raised, 0);
}

TEST_F(LocalNotificationsTest, RefusedRecordsAreNotScheduled) {
    // Passing an empty message clears the body and the ticker text; with both titles cleared as
    // well, no text is left to show and the record is refused.
    LocalNotification empty = Reminder("", kLaunch);
    empty.title.clear();
    empty.android.contentTitle.clear();
    LocalNotification badInterval = Reminder("x", kLaunch);
    // The cast forces in a number that Schedule has to reject by checking the value, since the
    // type alone does not stop it.
    badInterval.repeatInterval = static_cast<eNotificationRepeatInterval>(9);

    EXPECT_EQ(LocalNotifications::Schedule(empty), "");
    EXPECT_EQ(LocalNotifications::Schedule(badInterval), "");
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_FALSE(LocalNotifications::RegisterChannel({"", "No id", "", 3}));

    // An unregistered channel is milder than the cases above: the notification is still scheduled
    // and gets an identifier, and the problem is only logged.
    LocalNotification unknownChannel = Reminder("x", kLaunch + 10);
    unknownChannel.android.channelId = "missing";
    EXPECT_NE(LocalNotifications::Schedule(unknownChannel), "");
    EXPECT_TRUE(log().Contains("channel \"missing\" is not registered"));
}

TEST_F(LocalNotificationsTest, UnreadableScheduleIsMovedAsideAndBadRecordsAreSkipped) {
    // The engine is stopped before the file is replaced and started afterwards, so the text
    // written here is what the new run loads. The inner block closes the stream first, which
    // flushes it to disk.
    engine_.reset();
    {
        std::ofstream out(PathFor(NotificationSchedule::kFileName));
        out << "{not json";
    }
    StartEngine();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_TRUE(std::filesystem::exists(PathFor(std::string(NotificationSchedule::kFileName) + ".corrupt")));

    engine_.reset();
    {
        std::ofstream out(PathFor(NotificationSchedule::kFileName));
        // Only the first record is complete. The others lack a date, name an unknown interval,
        // lack an identifier or are not objects, and each is skipped without losing its
        // neighbours. The stored nextId of 2 is behind the kept identifier 4, so the next one
        // given out is 5; the skipped 8 and 9 do not push it to 10.
        out << R"({"nextId": 2, "pending": [
            {"identifier": "4", "body": "kept", "fireDate": "2030-01-01T00:00:00Z", "repeatInterval": "DAY"},
            {"identifier": "8", "body": "no date", "repeatInterval": "DAY"},
            {"identifier": "9", "body": "bad interval", "fireDate": "2030-01-01T00:00:00Z", "repeatInterval": "FORTNIGHT"},
            {"body": "no id", "fireDate": "2030-01-01T00:00:00Z"},
            17]})";
    }
    StartEngine();
    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].body, "kept");
    EXPECT_EQ(pending[0].repeatInterval, eNotificationRepeatInterval::DAY);
    // The counter moves past the identifiers kept from the file.
    EXPECT_EQ(LocalNotifications::Schedule(Reminder("new", kLaunch + 10)), "5");
}

// One row: the original fire date, how it repeats, the moment to look past, and the first
// occurrence strictly later than that moment.
struct OccurrenceCase {
    const char* first;
    eNotificationRepeatInterval interval;
    const char* after;
    const char* expected;
};

TEST(NotificationScheduleTest, NextOccurrenceFollowsTheCalendar) {
    // The first two rows fix the boundary: a first date still ahead is returned as it is, but a
    // moment equal to an occurrence yields the following one. Month and year rows count from the
    // original date, not from the previous result. A monthly 31st falls on 28 February, yet on 30
    // June later, and a yearly 29 February becomes the 28th in 2025 but returns to the 29th in
    // 2028.
    const OccurrenceCase cases[] = {
        {"2026-01-01T10:00:00Z", eNotificationRepeatInterval::HOUR, "2026-01-01T09:00:00Z", "2026-01-01T10:00:00Z"},
        {"2026-01-01T10:00:00Z", eNotificationRepeatInterval::HOUR, "2026-01-01T10:00:00Z", "2026-01-01T11:00:00Z"},
        {"2026-01-01T10:00:00Z", eNotificationRepeatInterval::MINUTE, "2026-01-01T10:05:30Z", "2026-01-01T10:06:00Z"},
        {"2026-01-01T10:00:00Z", eNotificationRepeatInterval::DAY, "2026-03-01T12:00:00Z", "2026-03-02T10:00:00Z"},
        {"2026-01-01T10:00:00Z", eNotificationRepeatInterval::WEEK, "2026-01-08T10:00:00Z", "2026-01-15T10:00:00Z"},
        {"2026-01-31T08:00:00Z", eNotificationRepeatInterval::MONTH, "2026-02-01T00:00:00Z", "2026-02-28T08:00:00Z"},
        {"2024-01-31T08:00:00Z", eNotificationRepeatInterval::MONTH, "2024-02-01T00:00:00Z", "2024-02-29T08:00:00Z"},
        {"2026-01-31T08:00:00Z", eNotificationRepeatInterval::MONTH, "2029-06-15T00:00:00Z", "2029-06-30T08:00:00Z"},
        {"2024-02-29T08:00:00Z", eNotificationRepeatInterval::YEAR, "2024-03-01T00:00:00Z", "2025-02-28T08:00:00Z"},
        {"2024-02-29T08:00:00Z", eNotificationRepeatInterval::YEAR, "2027-03-01T00:00:00Z", "2028-02-29T08:00:00Z"},
    };
    for (const auto& c : cases) {
        // Both parse results are dereferenced unchecked, so a row must hold well-formed times; a
        // malformed one gives an empty optional.
        int64_t next = NotificationSchedule::NextOccurrence(*UtcClock::ParseIso8601(c.first), c.interval,
                                                            *UtcClock::ParseIso8601(c.after));
        EXPECT_EQ(UtcClock::FormatIso8601(static_cast<double>(next)), c.expected)
            << c.first << " " << engine::RepeatIntervalName(c.interval) << " after " << c.after;
    }
}

}  // namespace
