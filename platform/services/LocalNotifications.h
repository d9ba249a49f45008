#pragma once
// LocalNotifications is the local-notification service of the native services layer: it registers the
// notification kinds and Android channels, schedules notifications for an absolute UTC time with an optional
// repeat, withdraws them, and clears the ones on display. The kit's notification manager uses it to replace
// the pending reminder at each launch.
//
// State is the data folder's NotificationSchedule, loaded by the running engine on first use and written
// back after every change, so it carries over from one launch to the next. While the engine runs, a
// notification whose fire date (UtcClock) has passed is delivered at the start of a frame: it is raised
// through didReceiveLocalNotification and listed as displayed (see NotificationSchedule for repeats).
//
// The launch and remote-notification events exist for the callers that subscribe to them; on the desktop
// nothing launches the game from a notification and there are no remote notifications, so they stay quiet.
//
// Describe() needs no running engine: the app's --list-notifications prints it and exits.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/services/LocalNotification.h"

namespace engine {

class LocalNotifications {
public:
    static void RegisterTypes(NotificationType types);
    static NotificationType registeredTypes();
    // False (logged) for a channel without id or name.
    static bool RegisterChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> channels();

    // The service's identifier for the scheduled notification, or empty (logged) when it was refused.
    static std::string Schedule(const LocalNotification& notification);
    static bool Cancel(const std::string& identifier);
    static void CancelAll();
    static void ClearDisplayed();
    static std::vector<LocalNotification> Pending();
    static std::vector<LocalNotification> Displayed();

    // The pending notifications, one JSON object per line in fire-date order; empty when there are none.
    // Reads the running engine's state when there is one, else the data folder's file.
    static std::string Describe();

    static Event<LocalNotification>& didLaunchWithLocalNotification();
    static Event<LocalNotification>& didLaunchWithRemoteNotification();
    static Event<LocalNotification>& didReceiveLocalNotification();
    static Event<LocalNotification>& didReceiveRemoteNotification();
    static Event<std::string>& didFinishRegisterForRemoteNotification();  // the error text, empty on success
};

}  // namespace engine
