/*
 * Holds the notification data behind the service: the pending and displayed lists, the channels,
 * the permitted kinds and the identifier counter, with their JSON form on disk. Load() builds a
 * schedule from the file, dropping single bad entries instead of the whole file, and Save() writes
 * everything back; the changing methods do not save, so the caller must. Schedule() adds to the
 * pending list, and Advance() moves time on: it returns what is due, files it as displayed, and
 * removes it or sets its next date. Times are whole UTC seconds in memory and ISO 8601 text in the
 * file.
 */
#include "platform/services/NotificationSchedule.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/services/UtcClock.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonHelpers.h"

namespace engine {

namespace {

constexpr const char* kLogPrefix = "Notifications: ";

// Field readers: a member of the wrong type is reported and leaves the target as it was.
void ReadString(const ordered_json& object, const char* name, std::string& target, const std::string& where) {
    auto it = object.find(name);
    // A missing member is not reported: the target keeps its default, so a file that lacks a field
    // still loads quietly.
    if (it == object.end()) return;
    if (it->is_string())
        target = it->get<std::string>();
    else
        Log::Warning(std::string(kLogPrefix) + where + ": \"" + name + "\" is not a string");
}

void ReadBool(const ordered_json& object, const char* name, bool& target, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) return;
    if (it->is_boolean())
        target = it->get<bool>();
    else
        Log::Warning(std::string(kLogPrefix) + where + ": \"" + name + "\" is not a boolean");
}

template <class Int>
void ReadInt(const ordered_json& object, const char* name, Int& target, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) return;
    // The range test is made against the target's own type: 3000000000 is refused for a 32-bit int
    // but accepted for the 64-bit identifier counter, and -1 is refused for that counter. A number
    // written as 3.0 is not an integer to the JSON library and is refused too.
    if (it->is_number_integer() && std::in_range<Int>(it->get<int64_t>()))
        target = static_cast<Int>(it->get<int64_t>());
    else
        Log::Warning(std::string(kLogPrefix) + where + ": \"" + name + "\" is not a suitable integer");
}

// Serves both the saved file and DescribePending(), so a change here shows in both. The member
// names must match those NotificationFromJson() reads, since a name it does not find falls back to
// the default without a warning.
ordered_json ToJson(const LocalNotification& n) {
    ordered_json userInfo = ordered_json::object();
    for (const auto& [key, value] : n.userInfo) userInfo[key] = value;
    return ordered_json{
        {"identifier", n.identifier},
        {"title", n.title},
        {"body", n.body},
        {"fireDate", UtcClock::FormatIso8601(static_cast<double>(n.fireDate))},
        {"repeatInterval", RepeatIntervalName(n.repeatInterval)},
        {"userInfo", std::move(userInfo)},
        {"soundName", n.soundName},
        {"ios",
         {{"hasAction", n.ios.hasAction},
          {"alertAction", n.ios.alertAction},
          {"badgeCount", n.ios.badgeCount},
          {"categoryIdentifier", n.ios.categoryIdentifier},
          {"threadIdentifier", n.ios.threadIdentifier}}},
        {"android",
         {{"contentTitle", n.android.contentTitle},
          {"tickerText", n.android.tickerText},
          {"channelId", n.android.channelId},
          {"smallIcon", n.android.smallIcon},
          {"largeIcon", n.android.largeIcon},
          {"group", n.android.group}}},
    };
}

// Identifier, fire date and repeat interval decide whether the entry can be used at all, and a bad
// one drops the entry. The other fields are optional and keep the record's defaults, for example
// hasAction stays true when the file does not mention it. `where` names the entry in the log, such
// as pending[2].
std::optional<LocalNotification> NotificationFromJson(const ordered_json& json, const std::string& where) {
    if (!json.is_object()) {
        Log::Warning(std::string(kLogPrefix) + where + " is not an object; skipped");
        return std::nullopt;
    }
    LocalNotification n;
    ReadString(json, "identifier", n.identifier, where);
    if (n.identifier.empty()) {
        Log::Warning(std::string(kLogPrefix) + where + " has no identifier; skipped");
        return std::nullopt;
    }
    // The interval starts as NONE, so an entry without one is read as a one-time notification.
    // Only a string that matches no known name leads to the skip below.
    std::string fireDate, interval = RepeatIntervalName(eNotificationRepeatInterval::NONE);
    ReadString(json, "fireDate", fireDate, where);
    auto parsedDate = UtcClock::ParseIso8601(fireDate);
    if (!parsedDate) {
        Log::Warning(std::string(kLogPrefix) + where + " has no valid fire date (\"" + fireDate + "\"); skipped");
        return std::nullopt;
    }
    n.fireDate = *parsedDate;
    ReadString(json, "repeatInterval", interval, where);
    auto parsedInterval = RepeatIntervalFromName(interval);
    if (!parsedInterval) {
        Log::Warning(std::string(kLogPrefix) + where + " has an unknown repeat interval \"" + interval + "\"; skipped");
        return std::nullopt;
    }
    n.repeatInterval = *parsedInterval;
    ReadString(json, "title", n.title, where);
    ReadString(json, "body", n.body, where);
    ReadString(json, "soundName", n.soundName, where);
    // Values in userInfo that are not strings are left out without a log line, because the map
    // holds only strings.
    if (auto it = json.find("userInfo"); it != json.end() && it->is_object()) {
        for (auto entry = it->begin(); entry != it->end(); ++entry)
            if (entry.value().is_string()) n.userInfo[entry.key()] = entry.value().get<std::string>();
    }
    if (auto it = json.find("ios"); it != json.end() && it->is_object()) {
        ReadBool(*it, "hasAction", n.ios.hasAction, where);
        ReadString(*it, "alertAction", n.ios.alertAction, where);
        ReadInt(*it, "badgeCount", n.ios.badgeCount, where);
        ReadString(*it, "categoryIdentifier", n.ios.categoryIdentifier, where);
        ReadString(*it, "threadIdentifier", n.ios.threadIdentifier, where);
    }
    if (auto it = json.find("android"); it != json.end() && it->is_object()) {
        ReadString(*it, "contentTitle", n.android.contentTitle, where);
        ReadString(*it, "tickerText", n.android.tickerText, where);
        ReadString(*it, "channelId", n.android.channelId, where);
        ReadString(*it, "smallIcon", n.android.smallIcon, where);
        ReadString(*it, "largeIcon", n.android.largeIcon, where);
        ReadString(*it, "group", n.android.group, where);
    }
    return n;
}

std::vector<LocalNotification> ReadList(const ordered_json& root, const char* name) {
    std::vector<LocalNotification> list;
    auto it = root.find(name);
    if (it == root.end()) return list;
    if (!it->is_array()) {
        Log::Warning(std::string(kLogPrefix) + "\"" + name + "\" is not a list; ignored");
        return list;
    }
    // A bad entry is skipped by itself and the rest of the list is still read, in file order.
    for (size_t i = 0; i < it->size(); ++i)
        if (auto n = NotificationFromJson((*it)[i], std::string(name) + "[" + std::to_string(i) + "]"))
            list.push_back(std::move(*n));
    return list;
}

// Numeric identifiers are what this service hands out; a larger one in the file moves the counter on.
uint64_t IdentifierNumber(const std::string& identifier) {
    uint64_t value = 0;
    for (char c : identifier) {
        // An identifier with any other character counts as 0, so it can raise the counter no
        // further than 1.
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

// Renaming keeps the unreadable text for inspection; left under its own name, it would be
// overwritten by the next Save(). The error_code form does not throw, so a failed rename is logged
// and loading still goes on with an empty schedule.
void MoveAside(const std::string& path) {
    std::error_code error;
    std::filesystem::rename(path, path + ".corrupt", error);
    if (error)
        Log::Error(std::string(kLogPrefix) + "cannot move the unreadable schedule aside: " + error.message());
    else
        Log::Error(std::string(kLogPrefix) + "the schedule file was unreadable and was moved to " + path +
                   ".corrupt; starting with no notifications");
}

// Calendar months differ in length, so the date is split into day and time of day, the month is
// moved, and the two are joined again. 31 January 2024 10:00 plus one month gives 29 February 2024
// 10:00.
int64_t AddMonths(int64_t utc, int months) {
    using namespace std::chrono;
    sys_seconds stamp{seconds{utc}};
    sys_days day = floor<days>(stamp);
    auto timeOfDay = stamp - day;
    year_month_day ymd{day};
    // Adding months to a year_month carries into the year: November 2024 plus 3 is February 2025.
    year_month target = year_month{ymd.year(), ymd.month()} + std::chrono::months{months};
    year_month_day_last last{target.year(), month_day_last{target.month()}};
    // Without this limit, 31 January plus one month would name 31 February, which is no valid
    // date.
    std::chrono::day dayOfMonth = std::min(ymd.day(), last.day());
    year_month_day result{target.year(), target.month(), dayOfMonth};
    return (sys_days{result} + timeOfDay).time_since_epoch().count();
}

}  // namespace

// These names are written to the schedule file, so renaming one makes saved notifications that use
// it unreadable at the next load. The last return is reached only by a number cast to the enum
// that matches no enumerator.
const char* RepeatIntervalName(eNotificationRepeatInterval interval) {
    switch (interval) {
        case eNotificationRepeatInterval::NONE:
            return "NONE";
        case eNotificationRepeatInterval::MINUTE:
            return "MINUTE";
        case eNotificationRepeatInterval::HOUR:
            return "HOUR";
        case eNotificationRepeatInterval::DAY:
            return "DAY";
        case eNotificationRepeatInterval::WEEK:
            return "WEEK";
        case eNotificationRepeatInterval::MONTH:
            return "MONTH";
        case eNotificationRepeatInterval::YEAR:
            return "YEAR";
    }
    return "UNKNOWN";
}

std::optional<eNotificationRepeatInterval> RepeatIntervalFromName(std::string_view name) {
    // Relies on the enum running without gaps from NONE to YEAR; an interval added after YEAR
    // needs this bound moved, as does the range test in Schedule(). The match is exact, so "day"
    // is not DAY.
    for (int i = 0; i <= static_cast<int>(eNotificationRepeatInterval::YEAR); ++i) {
        auto interval = static_cast<eNotificationRepeatInterval>(i);
        if (name == RepeatIntervalName(interval)) return interval;
    }
    return std::nullopt;
}

// An empty path or a missing file gives an empty schedule that still remembers its path for
// Save(). Text that does not parse to a JSON object is moved aside first, and the schedule also
// starts empty.
NotificationSchedule NotificationSchedule::Load(const std::string& path) {
    NotificationSchedule schedule(path);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return schedule;
    std::optional<std::string> text = AtomicFile::ReadAll(path);
    if (!text) return schedule;
    std::optional<ordered_json> root = JsonHelpers::Parse(*text);
    if (!root || !root->is_object()) {
        MoveAside(path);
        return schedule;
    }
    int types = 0;
    ReadInt(*root, "types", types, "schedule");
    // Bits outside the three known kinds are dropped, so a stored 15 becomes 7.
    schedule.types_ = static_cast<NotificationType>(types & static_cast<int>(kAllNotificationTypes));
    if (auto it = root->find("channels"); it != root->end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_object()) continue;
            NotificationChannel channel;
            ReadString(entry, "id", channel.id, "channel");
            ReadString(entry, "name", channel.name, "channel");
            ReadString(entry, "description", channel.description, "channel");
            ReadInt(entry, "importance", channel.importance, "channel");
            if (!channel.id.empty()) schedule.channels_.push_back(std::move(channel));
        }
    }
    schedule.pending_ = ReadList(*root, "pending");
    schedule.displayed_ = ReadList(*root, "displayed");
    ReadInt(*root, "nextId", schedule.nextId_, "schedule");
    // The counter must be above every number in use, whatever the file says: with nextId 5 and
    // identifiers 3 and 12 it becomes 13. A repeated identifier would make Cancel() unable to tell
    // two notifications apart and let one replace the other in the displayed list.
    for (const auto* list : {&schedule.pending_, &schedule.displayed_})
        for (const auto& n : *list) schedule.nextId_ = std::max(schedule.nextId_, IdentifierNumber(n.identifier) + 1);
    return schedule;
}

bool NotificationSchedule::Save() const {
    ordered_json channels = ordered_json::array();
    for (const auto& c : channels_)
        channels.push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    ordered_json pending = ordered_json::array(), displayed = ordered_json::array();
    for (const auto& n : pending_) pending.push_back(ToJson(n));
    for (const auto& n : displayed_) displayed.push_back(ToJson(n));
    // The counter is saved as well as the lists, because a cancelled notification is in neither
    // list and its number would otherwise be given out again after a restart.
    ordered_json root{{"types", static_cast<int>(types_)},
                      {"channels", std::move(channels)},
                      {"nextId", nextId_},
                      {"pending", std::move(pending)},
                      {"displayed", std::move(displayed)}};
    return AtomicFile::Write(path_, JsonHelpers::PrettyPrint(root));
}

// Replaces the earlier set instead of adding to it. Unknown bits are logged and dropped: 9 is
// stored as 1.
void NotificationSchedule::RegisterTypes(NotificationType types) {
    int raw = static_cast<int>(types);
    if ((raw & ~static_cast<int>(kAllNotificationTypes)) != 0)
        Log::Warning(std::string(kLogPrefix) + "unknown notification kinds in " + std::to_string(raw) + " ignored");
    types_ = static_cast<NotificationType>(raw & static_cast<int>(kAllNotificationTypes));
}

bool NotificationSchedule::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty() || channel.name.empty()) {
        Log::Warning(std::string(kLogPrefix) + "a channel needs an id and a name; \"" + channel.id + "\" refused");
        return false;
    }
    // Registering an id again updates that channel in place, so the list keeps its order and gains
    // no second entry.
    for (auto& existing : channels_) {
        if (existing.id == channel.id) {
            existing = channel;
            return true;
        }
    }
    channels_.push_back(channel);
    return true;
}

// Checks the notification, gives it the next number as identifier and appends it, so pending_ is
// in order of scheduling and not of date. An identifier set by the caller is overwritten. A fire
// date already past is accepted and comes due at the next Advance().
std::string NotificationSchedule::Schedule(LocalNotification notification) {
    int interval = static_cast<int>(notification.repeatInterval);
    // A caller can cast any number to the enum. Such a value would be saved as UNKNOWN, which the
    // reader rejects, so it is refused here.
    if (interval < 0 || interval > static_cast<int>(eNotificationRepeatInterval::YEAR)) {
        Log::Warning(std::string(kLogPrefix) + "unknown repeat interval " + std::to_string(interval) +
                     "; notification not scheduled");
        return {};
    }
    if (notification.title.empty() && notification.body.empty() && notification.android.contentTitle.empty()) {
        Log::Warning(std::string(kLogPrefix) + "a notification without title and body is not scheduled");
        return {};
    }
    // A reference into the notification, so it may be used only before the move into pending_
    // below. An unregistered channel draws a warning but does not stop the scheduling.
    const std::string& channel = notification.android.channelId;
    if (!channel.empty() &&
        std::none_of(channels_.begin(), channels_.end(), [&](const NotificationChannel& c) { return c.id == channel; }))
        Log::Warning(std::string(kLogPrefix) + "channel \"" + channel +
                     "\" is not registered; Android would not show it");
    notification.identifier = std::to_string(nextId_++);
    pending_.push_back(std::move(notification));
    // Read from the stored record, because the parameter has been moved from.
    return pending_.back().identifier;
}

// Looks only at pending notifications, so one already displayed stays there. Cancelling a
// repeating one ends all its later occurrences.
bool NotificationSchedule::Cancel(const std::string& identifier) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const LocalNotification& n) { return n.identifier == identifier; });
    if (it == pending_.end()) return false;
    pending_.erase(it);
    return true;
}

// Takes every pending notification with a fire date at or before `now`, once each, however many
// repeats were missed. A daily one dated 1000, with now at 200000, is returned once with date 1000
// and stays pending with date 260200.
std::vector<LocalNotification> NotificationSchedule::Advance(int64_t now) {
    std::vector<LocalNotification> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->fireDate > now) {
            ++it;
            continue;
        }
        // Copied before the date moves on, so the returned and displayed record carries the date
        // that came due and not the next one.
        due.push_back(*it);
        if (it->repeatInterval == eNotificationRepeatInterval::NONE) {
            it = pending_.erase(it);
        } else {
            it->fireDate = NextOccurrence(it->fireDate, it->repeatInterval, now);
            ++it;
        }
    }
    // The pending list is not sorted by date, so the due ones are put in firing order here; equal
    // dates keep the order in which they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireDate < b.fireDate; });
    for (const auto& n : due) {
        // The displayed list holds one record per identifier: a repeat that fires again replaces
        // its earlier record in place, so it does not pile up.
        auto same = std::find_if(displayed_.begin(), displayed_.end(),
                                 [&](const LocalNotification& d) { return d.identifier == n.identifier; });
        if (same != displayed_.end())
            *same = n;
        else
            displayed_.push_back(n);
    }
    return due;
}

std::optional<int64_t> NotificationSchedule::earliestFireDate() const {
    std::optional<int64_t> earliest;
    // Every entry is looked at, since pending_ is not kept in date order. An empty list gives no
    // value, which tells the caller there is nothing to wait for.
    for (const auto& n : pending_)
        if (!earliest || n.fireDate < *earliest) earliest = n.fireDate;
    return earliest;
}

// Returns the first occurrence strictly later than `after`, so a notification due exactly now
// moves on and is not delivered again at once. NONE has no next occurrence and gives the date back
// unchanged.
int64_t NotificationSchedule::NextOccurrence(int64_t fireDate, eNotificationRepeatInterval interval, int64_t after) {
    if (fireDate > after) return fireDate;
    int64_t step = 0;
    switch (interval) {
        case eNotificationRepeatInterval::NONE:
            return fireDate;
        case eNotificationRepeatInterval::MINUTE:
            step = 60;
            break;
        case eNotificationRepeatInterval::HOUR:
            step = 3600;
            break;
        case eNotificationRepeatInterval::DAY:
            step = 86400;
            break;
        case eNotificationRepeatInterval::WEEK:
            step = 7 * 86400;
            break;
        case eNotificationRepeatInterval::MONTH:
        case eNotificationRepeatInterval::YEAR: {
            int perStep = interval == eNotificationRepeatInterval::YEAR ? 12 : 1;
            // Start near the answer (a month is at least 28 days) and walk forward.
            int64_t estimate = (after - fireDate) / (31 * 86400) / perStep;
            // Dividing by 31 days counts too few months rather than too many, and one step less
            // leaves room to spare, so the walk starts no later than the answer. From 15 January
            // 2024 with `after` on 20 June, 157 days give 5, the walk starts at 4 (15 May), passes
            // 15 June and stops at 15 July. For YEAR each step is 12 months.
            int n = static_cast<int>(std::max<int64_t>(0, estimate - 1));
            while (AddMonths(fireDate, n * perStep) <= after) ++n;
            return AddMonths(fireDate, n * perStep);
        }
    }
    // Reached with step 0 only for a value outside the enum; it keeps the division below from
    // dividing by zero.
    if (step == 0) return fireDate;
    // Whole steps already passed, plus one: from 100 by MINUTE with `after` at 220, 120 / 60 + 1 =
    // 3 steps give 280, while 220 itself is not later than `after`.
    return fireDate + ((after - fireDate) / step + 1) * step;
}

std::string NotificationSchedule::DescribePending() const {
    // Sorts pointers instead of records, which leaves pending_ in its own order and copies no
    // notification. Equal dates stay in scheduling order.
    std::vector<const LocalNotification*> ordered;
    for (const auto& n : pending_) ordered.push_back(&n);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const LocalNotification* a, const LocalNotification* b) { return a->fireDate < b->fireDate; });
    std::string text;
    for (const auto* n : ordered) text += JsonHelpers::Compact(ToJson(*n)) + "\n";
    return text;
}

}  // namespace engine
