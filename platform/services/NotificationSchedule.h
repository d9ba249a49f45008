#pragma once
// NotificationSchedule is the persisted state of the local-notification service: the notification kinds the
// app registered, its Android channels, the scheduled (pending) notifications and the ones on display. It
// lives in one JSON file in the data folder, rewritten atomically after every change, so that a later launch
// of the game sees, and can withdraw, what an earlier launch scheduled.
//
// The desktop has no notification tray, so "firing" is modelled here: Advance(now) takes what came due by
// `now` — a one-off notification leaves the pending list, a repeating one moves on to its next occurrence
// after `now` — and lists it among the displayed ones (once per identifier) until ClearDisplayed().
//
// A file that cannot be read as a schedule is moved aside to "<file>.corrupt" (kept for inspection) and the
// schedule starts empty; records in it that are incomplete are skipped with a log line, the rest are kept.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/LocalNotification.h"

namespace engine {

class NotificationSchedule {
public:
    static constexpr const char* kFileName = "notifications.json";

    NotificationSchedule() = default;
    explicit NotificationSchedule(std::string path) : path_(std::move(path)) {}

    // The schedule kept at `path`; an empty one when the file does not exist.
    static NotificationSchedule Load(const std::string& path);
    // Writes the whole schedule to its file; false (logged) when that failed, the file then unchanged.
    bool Save() const;
    const std::string& path() const { return path_; }

    NotificationType types() const { return types_; }
    void RegisterTypes(NotificationType types);
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    // Adds the channel or updates the one with the same id. False for a channel without id or name.
    bool RegisterChannel(const NotificationChannel& channel);

    // Checks the record and gives it the next identifier. Empty (logged) when it is refused: no title and
    // no body, or a repeat interval the service does not know.
    std::string Schedule(LocalNotification notification);
    bool Cancel(const std::string& identifier);
    void CancelAll() { pending_.clear(); }
    void ClearDisplayed() { displayed_.clear(); }
    const std::vector<LocalNotification>& pending() const { return pending_; }
    const std::vector<LocalNotification>& displayed() const { return displayed_; }

    // What came due by `now`, in fire-date order, as it was when it fired. Changes the schedule (see above).
    std::vector<LocalNotification> Advance(int64_t now);
    std::optional<int64_t> earliestFireDate() const;

    // The first occurrence of a series starting at `fireDate` that lies after `after` (`fireDate` itself
    // when it already does). Months and years keep the day of the month where the month has it and take
    // the month's last day otherwise.
    static int64_t NextOccurrence(int64_t fireDate, eNotificationRepeatInterval interval, int64_t after);

    // One compact JSON object per pending notification, one per line, in fire-date order.
    std::string DescribePending() const;

private:
    std::string path_;
    NotificationType types_ = NotificationType::None;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> pending_;
    std::vector<LocalNotification> displayed_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
