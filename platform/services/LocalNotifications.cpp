/*
 * Ties a NotificationSchedule to the running engine: the static calls change it, save it, and hand
 * out copies of its lists. The first call that needs NotificationCenter creates it, which loads
 * the schedule file; from then on OnFrameStart delivers what has come due. The rules for refusing,
 * repeating and displaying notifications live in the schedule, while this layer adds saving, log
 * lines and events. A method that changes the schedule must call Changed() afterwards, or the
 * change is lost at the next launch.
 */
#include "platform/services/LocalNotifications.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/NotificationSchedule.h"
#include "platform/services/UtcClock.h"
#include "platform/storage/DataFolder.h"

namespace engine {

namespace {

// The running engine's notification state and its per-frame delivery.
class NotificationCenter : public IEngineSystem {
public:
    NotificationCenter() : schedule(NotificationSchedule::Load(DataFolder::PathFor(NotificationSchedule::kFileName))) {
        // What came due while the game was not running fired on the device, not in this run: it is listed
        // as displayed but not raised.
        if (!schedule.Advance(UtcClock::NowSeconds()).empty()) schedule.Save();
    }

    void OnFrameStart() override {
        // Runs every frame, so the cheap look at the earliest date comes first; copying, saving
        // and raising happen only when something is due.
        auto earliest = schedule.earliestFireDate();
        if (!earliest) return;
        int64_t now = UtcClock::NowSeconds();
        if (*earliest > now) return;
        std::vector<LocalNotification> due = schedule.Advance(now);
        // Saved before any handler runs, so a handler sees the schedule already advanced and what
        // it schedules or cancels is saved on top. The loop walks its own copies, so such changes
        // cannot upset it.
        schedule.Save();
        for (const auto& n : due) {
            Log::Info("Notifications: \"" + (n.title.empty() ? n.body : n.title) + "\" fired");
            didReceiveLocal.Invoke(n);
        }
    }

    void Changed() { schedule.Save(); }

    NotificationSchedule schedule;
    Event<LocalNotification> didLaunchWithLocal, didLaunchWithRemote, didReceiveLocal, didReceiveRemote;
    Event<std::string> didFinishRemoteRegistration;
};

NotificationCenter& Center() {
    return *Engine::Current().GetOrAddService<NotificationCenter>();
}

}  // namespace

void LocalNotifications::RegisterTypes(NotificationType types) {
    auto& center = Center();
    center.schedule.RegisterTypes(types);
    center.Changed();
}

NotificationType LocalNotifications::registeredTypes() {
    return Center().schedule.types();
}

bool LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto& center = Center();
    if (!center.schedule.RegisterChannel(channel)) return false;
    center.Changed();
    return true;
}

std::vector<NotificationChannel> LocalNotifications::channels() {
    return Center().schedule.channels();
}

std::string LocalNotifications::Schedule(const LocalNotification& notification) {
    auto& center = Center();
    std::string id = center.schedule.Schedule(notification);
    // A refused notification changed nothing, so there is nothing to save.
    if (id.empty()) return id;
    center.Changed();
    Log::Info("Notifications: scheduled " + id + " for " +
              UtcClock::FormatIso8601(static_cast<double>(notification.fireDate)) + ", repeat " +
              RepeatIntervalName(notification.repeatInterval));
    return id;
}

bool LocalNotifications::Cancel(const std::string& identifier) {
    auto& center = Center();
    // An unknown identifier returns here without writing the file.
    if (!center.schedule.Cancel(identifier)) return false;
    center.Changed();
    return true;
}

void LocalNotifications::CancelAll() {
    auto& center = Center();
    // Counted before the list is emptied, since the log line needs the old size.
    size_t count = center.schedule.pending().size();
    center.schedule.CancelAll();
    center.Changed();
    Log::Info("Notifications: cancelled " + std::to_string(count) + " pending");
}

void LocalNotifications::ClearDisplayed() {
    auto& center = Center();
    center.schedule.ClearDisplayed();
    center.Changed();
}

std::vector<LocalNotification> LocalNotifications::Pending() {
    return Center().schedule.pending();
}
std::vector<LocalNotification> LocalNotifications::Displayed() {
    return Center().schedule.displayed();
}

std::string LocalNotifications::Describe() {
    if (Engine::HasCurrent()) {
        if (auto* center = Engine::Current().GetService<NotificationCenter>())
            return center->schedule.DescribePending();
    }
    // With no engine, or an engine whose service has not been created yet, a temporary schedule is
    // read from the file. It is advanced so that past one-time notifications are left out and
    // repeats show their next date, but the result is not saved and no event is raised.
    NotificationSchedule schedule = NotificationSchedule::Load(DataFolder::PathFor(NotificationSchedule::kFileName));
    schedule.Advance(UtcClock::NowSeconds());
    return schedule.DescribePending();
}

Event<LocalNotification>& LocalNotifications::didLaunchWithLocalNotification() {
    return Center().didLaunchWithLocal;
}
Event<LocalNotification>& LocalNotifications::didLaunchWithRemoteNotification() {
    return Center().didLaunchWithRemote;
}
Event<LocalNotification>& LocalNotifications::didReceiveLocalNotification() {
    return Center().didReceiveLocal;
}
Event<LocalNotification>& LocalNotifications::didReceiveRemoteNotification() {
    return Center().didReceiveRemote;
}
Event<std::string>& LocalNotifications::didFinishRegisterForRemoteNotification() {
    return Center().didFinishRemoteRegistration;
}

}  // namespace engine
