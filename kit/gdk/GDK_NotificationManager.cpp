/*
 * Replaces old reminders with one new one at Start and reports notification events through
 * SharedUtils. InitNotificationManager drives the launch path: old reminders go first, then
 * ScheduleNotification has CreateNotification build a record and passes it to the service. The
 * event handlers only turn an event into a message and change no state. They are hooked while the
 * component is enabled, with subscribed_ keeping hooking and unhooking in pairs.
 */
#include "kit/gdk/GDK_NotificationManager.h"

#include <algorithm>

#include "kit/gdk/LiveInstance.h"
#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/UtcClock.h"

namespace OrvikInteractive::RozoVuvOze {

using engine::LocalNotification;
using engine::LocalNotifications;
using Shared::SharedUtils;

GDK_NotificationManager* GDK_NotificationManager::Instance() {
    return LiveInstance<GDK_NotificationManager>::Get();
}

void GDK_NotificationManager::Awake() {
    if (!LiveInstance<GDK_NotificationManager>::Claim(this)) return;
}

void GDK_NotificationManager::OnEnable() {
    Subscribe(true);
}
void GDK_NotificationManager::OnDisable() {
    Subscribe(false);
}

void GDK_NotificationManager::OnDestroy() {
    Subscribe(false);
    LiveInstance<GDK_NotificationManager>::Release(this);
}

// Adds or removes all five handlers together. A call that matches subscribed_ returns early, so
// OnDisable followed by OnDestroy unhooks once and a repeated enable cannot add a handler twice.
void GDK_NotificationManager::Subscribe(bool add) {
    // A copy that is removing itself never listens.
    if (add == subscribed_ || (add && IsDestroyed())) return;
    using M = GDK_NotificationManager;
    // The lambda is generic because the handler signatures differ: four take a notification, the
    // last an error string. One list serves both Add and Remove, so the two cannot drift apart.
    auto hook = [&](auto& event, auto handler) {
        if (add)
            event.Add(this, handler);
        else
            event.Remove(this, handler);
    };
    hook(LocalNotifications::didLaunchWithLocalNotification(), &M::DidLaunchWithLocalNotification);
    hook(LocalNotifications::didLaunchWithRemoteNotification(), &M::DidLaunchWithRemoteNotification);
    hook(LocalNotifications::didReceiveLocalNotification(), &M::DidReceiveLocalNotification);
    hook(LocalNotifications::didReceiveRemoteNotification(), &M::DidReceiveRemoteNotification);
    hook(LocalNotifications::didFinishRegisterForRemoteNotification(), &M::DidFinishRegisterForRemoteNotification);
    subscribed_ = add;
}

void GDK_NotificationManager::Start() {
    InitNotificationManager();
}

void GDK_NotificationManager::InitNotificationManager() {
    // Cancelling must come before scheduling, or it would withdraw the new reminder too. Interval
    // must also be set before ScheduleNotification reads it; whatever the field held is
    // overwritten.
    CancelAllLocalNotifications();
    Interval = engine::eNotificationRepeatInterval::HOUR;
    LocalNotifications::RegisterTypes(engine::kAllNotificationTypes);
    ScheduleNotification();
}

void GDK_NotificationManager::ScheduleNotification() {
    if (Messages.empty()) {
        SharedUtils::ShowWarning_GDK("No reminder messages set on the notification manager; no reminder scheduled");
        return;
    }
    // A negative delay would put the reminder in the past, due at once.
    const int64_t hours = std::max(TimeValue, 0);
    // With TimeValue 24 this passes 24 * 3600 = 86400 seconds. The product is computed in 64 bits,
    // so a large hour count cannot overflow an int.
    ScheduleLocalNotification(CreateNotification(hours * kSecondsPerHour, Interval));
}

LocalNotification GDK_NotificationManager::CreateNotification(int64_t fireAfterSec,
                                                              engine::eNotificationRepeatInterval repeatInterval) {
    std::string message;
    if (!Messages.empty())
        message = Messages[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Messages.size())))];
    LocalNotification n;
    n.title = Title;
    n.body = message;
    // The record holds an absolute UTC time in seconds, so the delay counts from this call, not
    // from when the record is handed to the service.
    n.fireDate = engine::UtcClock::NowSeconds() + fireAfterSec;
    n.repeatInterval = repeatInterval;
    n.userInfo = {{kUserInfoKey, kUserInfoValue}};
    n.soundName = kSoundName;
    n.ios.hasAction = true;
    n.ios.alertAction = kAlertAction;
    n.android.contentTitle = Title;
    n.android.tickerText = message;
    n.android.largeIcon = kLargeIcon;
    return n;
}

std::string GDK_NotificationManager::ScheduleLocalNotification(const LocalNotification& notification) {
    return LocalNotifications::Schedule(notification);
}

void GDK_NotificationManager::CancelAllLocalNotifications() {
    LocalNotifications::CancelAll();
    LocalNotifications::ClearDisplayed();
}

void GDK_NotificationManager::UpdateTitleValue() {
    Title = engine::Application::productName();
}

void GDK_NotificationManager::DidLaunchWithLocalNotification(LocalNotification) {
    SharedUtils::ShowMessage_GDK(kLaunchedWithLocal);
}
void GDK_NotificationManager::DidLaunchWithRemoteNotification(LocalNotification) {
    SharedUtils::ShowMessage_GDK(kLaunchedWithRemote);
}
void GDK_NotificationManager::DidReceiveLocalNotification(LocalNotification) {
    SharedUtils::ShowMessage_GDK(kReceivedLocal);
}
void GDK_NotificationManager::DidReceiveRemoteNotification(LocalNotification) {
    SharedUtils::ShowMessage_GDK(kReceivedRemote);
}
void GDK_NotificationManager::DidFinishRegisterForRemoteNotification(std::string error) {
    // Fills in a copy, since the constant must keep its placeholder; 3 is the length of "{0}". An
    // error of "timeout" ends the message with "Error = timeout."
    std::string text = kRemoteRegistrationFinished;
    text.replace(text.find("{0}"), 3, error);
    SharedUtils::ShowMessage_GDK(text);
}

}  // namespace OrvikInteractive::RozoVuvOze
