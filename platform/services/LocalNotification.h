#pragma once
// The records of the local-notification service: what a notification carries on both mobile platforms, the
// repeat intervals and permission kinds the service knows, and the Android channels notifications are
// posted to. LocalNotifications schedules and keeps them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class eNotificationRepeatInterval { NONE = 0, MINUTE = 1, HOUR = 2, DAY = 3, WEEK = 4, MONTH = 5, YEAR = 6 };

const char* RepeatIntervalName(eNotificationRepeatInterval interval);
std::optional<eNotificationRepeatInterval> RepeatIntervalFromName(std::string_view name);

// Kinds of notification the app asks permission for; combined as flags (7 = all three).
enum class NotificationType : int { None = 0, Badge = 1, Sound = 2, Alert = 4 };
constexpr NotificationType operator|(NotificationType a, NotificationType b) {
    return static_cast<NotificationType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(NotificationType set, NotificationType flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}
constexpr NotificationType kAllNotificationTypes =
    NotificationType::Badge | NotificationType::Sound | NotificationType::Alert;

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // Android's default importance
};

struct LocalNotification {
    std::string identifier;  // given by the service when scheduled
    std::string title;
    std::string body;      // the alert body
    int64_t fireDate = 0;  // UTC, seconds since the Unix epoch
    eNotificationRepeatInterval repeatInterval = eNotificationRepeatInterval::NONE;
    std::map<std::string, std::string> userInfo;
    std::string soundName;

    struct IosProperties {
        bool hasAction = true;
        std::string alertAction;
        int badgeCount = 0;
        std::string categoryIdentifier;
        std::string threadIdentifier;
    } ios;

    struct AndroidProperties {
        std::string contentTitle;  // shown as the title; the record's title when empty
        std::string tickerText;
        std::string channelId;
        std::string smallIcon;
        std::string largeIcon;
        std::string group;
    } android;
};

}  // namespace engine
