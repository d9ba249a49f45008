#pragma once
// GDK_NotificationManager brings lapsed players back. At every launch of the app it withdraws the local
// notifications an earlier launch scheduled (the service keeps them in the data folder, so they survive the
// app) and schedules one new reminder, a message drawn at random from Messages, TimeValue hours ahead and
// repeating hourly until the next launch replaces it. It talks only to the native services'
// LocalNotifications and lives for the whole run: the first instance becomes Instance() and survives scene
// loads, any later copy removes itself in Awake.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/services/LocalNotification.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_NotificationManager : public engine::Component {
public:
    static constexpr const char* kLaunchedWithLocal = "Application did launch with local notification.";
    static constexpr const char* kLaunchedWithRemote = "Application did launch with remote notification.";
    static constexpr const char* kReceivedLocal = "Application received local notification.";
    static constexpr const char* kReceivedRemote = "Application received remote notification.";
    // "{0}" stands for the error text.
    static constexpr const char* kRemoteRegistrationFinished =
        "Request to register for remote notification finished. Error = {0}.";
    static constexpr const char* kUserInfoKey = "data";
    static constexpr const char* kUserInfoValue = "custom data";
    static constexpr const char* kSoundName = "Notification.mp3";
    static constexpr const char* kAlertAction = "alert action";
    static constexpr const char* kLargeIcon = "Icon.png";
    static constexpr int64_t kSecondsPerHour = 3600;

    // The live manager, or null.
    static GDK_NotificationManager* Instance();

    int TimeValue = 24;  // hours from launch to the reminder; a negative value counts as 0
    engine::eNotificationRepeatInterval Interval = engine::eNotificationRepeatInterval::NONE;  // hourly at start
    std::string Title;
    std::vector<std::string> Messages;

    // One reminder TimeValue hours from now with a random message. Nothing (logged) without messages.
    void ScheduleNotification();
    // The reminder record, firing `fireAfterSec` seconds from now, with a random message (empty without
    // messages).
    engine::LocalNotification CreateNotification(int64_t fireAfterSec,
                                                 engine::eNotificationRepeatInterval repeatInterval);
    // The service's identifier, or empty when the service refused the record.
    std::string ScheduleLocalNotification(const engine::LocalNotification& notification);
    // Withdraws every pending notification and clears the ones on display.
    void CancelAllLocalNotifications();
    // The launch routine: withdraw, hourly repeat, register badge + sound + alert, schedule the reminder.
    void InitNotificationManager();
    // Title = the app's product name.
    void UpdateTitleValue();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DidLaunchWithLocalNotification(engine::LocalNotification notification);
    void DidLaunchWithRemoteNotification(engine::LocalNotification notification);
    void DidReceiveLocalNotification(engine::LocalNotification notification);
    void DidReceiveRemoteNotification(engine::LocalNotification notification);
    void DidFinishRegisterForRemoteNotification(std::string error);
    void Subscribe(bool add);

    bool subscribed_ = false;
};

}  // namespace OrvikInteractive::RozoVuvOze
