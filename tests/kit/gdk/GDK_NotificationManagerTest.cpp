/*
 * Checks how reminders are scheduled, replaced, fired and cleared as the game is started again and
 * again. Launch builds a new engine with the manager in its first scene, sets the clock and runs
 * one Step; the tests then read the pending and displayed lists of LocalNotifications and the
 * harness log. The data folder outlives the engines, so a second Launch in a test meets what the
 * first one left behind, and the order of the launches matters.
 */
#include "kit/gdk/GDK_NotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/UtcClock.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using engine::eNotificationRepeatInterval;
using engine::LocalNotification;
using engine::LocalNotifications;
using engine::UtcClock;
using OrvikInteractive::RozoVuvOze::GDK_NotificationManager;
using OrvikInteractive::Shared::SharedUtils;

constexpr int64_t kLaunch = 1798056000;  // 2026-12-23T20:00:00Z
constexpr int64_t kHour = 3600;
const std::vector<std::string> kMessages = {"Class is about to begin!", "Your students miss you.",
                                            "Homework won't check itself."};

// Launches of the game over one data folder: each launch is a fresh engine whose first scene holds the
// manager, as the app's would.
class NotificationManagerTest : public ::testing::Test {
protected:
    ~NotificationManagerTest() override { harness_.reset(); }

    // The old engine is torn down before the new one is constructed; assigning straight over
    // harness_ would build the second while the first was still alive. The clock is set ahead of
    // the scene because the fire date counts from it. TimeValue is in hours, so the default 6
    // means 21600 seconds after utc. The returned pointer must not be used after the next Launch,
    // which destroys the engine the manager was built in.
    GDK_NotificationManager* Launch(int64_t utc, int timeValue = 6, std::vector<std::string> messages = kMessages) {
        harness_.reset();
        harness_ = std::make_unique<testsupport::SceneHarness>();
        SharedUtils::EnableLogs = true;
        UtcClock::Set(static_cast<double>(utc));
        GDK_NotificationManager* manager = nullptr;
        harness_->Build([&] {
            manager = engine::GameObject::Create("NotificationManager")->AddComponent<GDK_NotificationManager>();
            manager->Title = "Classday";
            manager->TimeValue = timeValue;
            manager->Messages = std::move(messages);
        });
        harness_->Step();
        return manager;
    }
    testsupport::SceneHarness& harness() { return *harness_; }

    // Declared ahead of harness_, hence constructed first and destroyed last: the folder is still
    // there while the engine shuts down.
    testsupport::ScratchDataFolder folder_{"classday-notify"};
    std::unique_ptr<testsupport::SceneHarness> harness_;
};

TEST_F(NotificationManagerTest, EachLaunchReplacesThePendingReminder) {
    GDK_NotificationManager* manager = Launch(kLaunch);
    EXPECT_EQ(manager->Interval, eNotificationRepeatInterval::HOUR);
    EXPECT_EQ(LocalNotifications::registeredTypes(), engine::kAllNotificationTypes);
    // The list is held in a vector of the test's own, so the first identifier can still be
    // compared after the second Launch has destroyed this engine.
    std::vector<LocalNotification> first = LocalNotifications::Pending();
    ASSERT_EQ(first.size(), 1u);
    const LocalNotification& n = first[0];
    EXPECT_EQ(n.fireDate, kLaunch + 6 * kHour);
    EXPECT_EQ(n.repeatInterval, eNotificationRepeatInterval::HOUR);
    // Any of the three messages will do; the test does not fix which one is picked.
    EXPECT_NE(std::find(kMessages.begin(), kMessages.end(), n.body), kMessages.end()) << n.body;
    EXPECT_EQ(n.userInfo, (std::map<std::string, std::string>{{"data", "custom data"}}));
    EXPECT_EQ(n.soundName, "Notification.mp3");
    EXPECT_TRUE(n.ios.hasAction);
    EXPECT_EQ(n.ios.alertAction, "alert action");
    EXPECT_EQ(n.android.contentTitle, "Classday");
    EXPECT_EQ(n.android.tickerText, n.body);
    EXPECT_EQ(n.android.largeIcon, "Icon.png");

    // An hour later the game is started again, before the first reminder came due.
    Launch(kLaunch + kHour);
    std::vector<LocalNotification> second = LocalNotifications::Pending();
    ASSERT_EQ(second.size(), 1u) << "the earlier reminder is withdrawn, not kept beside the new one";
    EXPECT_NE(second[0].identifier, first[0].identifier);
    // The delay counts from the second launch: 1 hour gone plus 6 hours of delay gives kLaunch + 7
    // hours, where the old reminder stood at 6.
    EXPECT_EQ(second[0].fireDate, kLaunch + 7 * kHour);
    EXPECT_TRUE(LocalNotifications::Displayed().empty()) << "the first reminder never fired";
}

TEST_F(NotificationManagerTest, AReminderThatFiredRepeatsHourlyAndIsClearedAtTheNextLaunch) {
    Launch(kLaunch, 0);
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].fireDate, kLaunch) << "TimeValue 0: due at the launch itself";
    // Launch has already run one Step and the reminder is still pending; this further Step
    // delivers it. Being hourly, it then goes to the display list and is pending again, one hour
    // on.
    harness().Step();
    EXPECT_TRUE(harness().log().Contains("RozoVuvOze: Application received local notification."));
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].fireDate, kLaunch + kHour);
    EXPECT_EQ(LocalNotifications::Displayed().size(), 1u);

    // Half an hour later the repeat due at kLaunch + 1 hour is still pending. It has to give way
    // too, leaving one reminder at 1800 + 21600 = 23400 seconds after kLaunch.
    Launch(kLaunch + 30 * 60);
    EXPECT_TRUE(LocalNotifications::Displayed().empty()) << "the launch clears what is on display";
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].fireDate, kLaunch + 30 * 60 + 6 * kHour);
}

TEST_F(NotificationManagerTest, ANegativeDelayCountsAsNone) {
    Launch(kLaunch, -5);
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    // Taken literally, -5 would put the date five hours into the past, at kLaunch - 18000.
    EXPECT_EQ(LocalNotifications::Pending()[0].fireDate, kLaunch);
}

TEST_F(NotificationManagerTest, WithoutMessagesTheOldReminderIsWithdrawnAndNoneScheduled) {
    Launch(kLaunch);
    // The first launch leaves a reminder due at 6 hours. Withdrawing must not depend on having a
    // new message to put in its place.
    Launch(kLaunch + kHour, 6, {});
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_TRUE(harness().log().Contains("no reminder scheduled"));
}

TEST_F(NotificationManagerTest, ServiceEventsAreLoggedWhileEnabled) {
    GDK_NotificationManager* manager = Launch(kLaunch);
    LocalNotification any;
    LocalNotifications::didLaunchWithLocalNotification().Invoke(any);
    LocalNotifications::didLaunchWithRemoteNotification().Invoke(any);
    LocalNotifications::didReceiveRemoteNotification().Invoke(any);
    LocalNotifications::didFinishRegisterForRemoteNotification().Invoke("no network");
    for (const char* line : {"RozoVuvOze: Application did launch with local notification.",
                             "RozoVuvOze: Application did launch with remote notification.",
                             "RozoVuvOze: Application received remote notification.",
                             "RozoVuvOze: Request to register for remote notification finished. Error = no network."})
        EXPECT_EQ(harness().log().Count(line), 1) << line;

    // Disabling must drop the subscriptions and enabling must restore one of each. The count goes
    // 1, still 1 while disabled, then 2; a doubled subscription would make it 3.
    manager->SetEnabled(false);
    LocalNotifications::didReceiveRemoteNotification().Invoke(any);
    EXPECT_EQ(harness().log().Count("Application received remote notification."), 1);
    manager->SetEnabled(true);
    LocalNotifications::didReceiveRemoteNotification().Invoke(any);
    EXPECT_EQ(harness().log().Count("Application received remote notification."), 2) << "once, not twice";
}

TEST_F(NotificationManagerTest, UpdateTitleValueTakesTheProductName) {
    GDK_NotificationManager* manager = Launch(kLaunch);
    // Emptied first, so the match below cannot come from the title that Launch put in.
    manager->Title.clear();
    manager->UpdateTitleValue();
    EXPECT_EQ(manager->Title, engine::Application::productName());
}

}  // namespace
