/*
 * Turns each accepted notification into a pending entry plus a delayed dispatcher task, and
 * records each stage. SendNotification stores the entry under a new id and posts FallDue, which
 * looks the id up again, shows and records it, then either erases the entry or posts itself for
 * the next repeat. Cancelling only empties the pending map: tasks already posted still run and
 * find nothing. A channel has to be registered before anything can be sent to it.
 */
#include "services/sdk/LocalNotificationScheduler.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "services/sdk/Dispatcher.h"
#include "services/sdk/LocalClock.h"
#include "services/sdk/LocalRecords.h"

namespace services::sdk {
namespace {

// One display shared by every scheduler in the process; it starts empty, which FallDue takes as
// nothing to show.
LocalNotificationScheduler::DesktopDisplay& Desktop() {
    static LocalNotificationScheduler::DesktopDisplay display;
    return display;
}

// A fire time already past gives 0 instead of a negative delay.
double SecondsUntil(LocalDateTime time) {
    return std::max(0.0, std::chrono::duration<double>(time - LocalClock::Now()).count());
}

} // namespace

void LocalNotificationScheduler::SetDesktopDisplay(DesktopDisplay display) { Desktop() = std::move(display); }

void LocalNotificationScheduler::RegisterNotificationChannel(const NotificationChannel& channel) {
    // Registering an id again replaces the stored channel, and a record is written each time.
    channels[channel.id] = channel;
    AppendRecord(NotificationsFile, {{"kind", "channel"},
                                     {"id", channel.id},
                                     {"name", channel.name},
                                     {"description", channel.description},
                                     {"importance", static_cast<int>(channel.importance)}});
}

int LocalNotificationScheduler::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    if (!channels.contains(channelId)) {
        // The system drops notifications of a channel that was never registered.
        engine::Debug::LogWarning("[LocalNotifications] Channel \"" + channelId + "\" is not registered; not scheduled.");
        return -1;
    }
    LocalNotification scheduled = notification;
    if (scheduled.repeatInterval && scheduled.repeatInterval->count() <= 0) {
        engine::Debug::LogWarning("[LocalNotifications] A repeat interval must be above 0 s; shown once.");
        scheduled.repeatInterval.reset();
    }
    // Ids start at 1, apart from the -1 for a refusal. Cancelling does not reset the counter, so a
    // leftover task cannot hit a newer entry.
    const int id = ++lastId;
    nlohmann::json record = {{"kind", "scheduled"},        {"id", id},
                             {"channel", channelId},       {"title", scheduled.title},
                             {"text", scheduled.text},     {"smallIcon", scheduled.smallIcon},
                             {"largeIcon", scheduled.largeIcon}, {"fireTime", LocalClock::Format(scheduled.fireTime)}};
    if (scheduled.repeatInterval) record["repeatSeconds"] = scheduled.repeatInterval->count();
    AppendRecord(NotificationsFile, std::move(record));
    // Worked out before the next line moves `scheduled` away.
    const double delay = SecondsUntil(scheduled.fireTime);
    pending.emplace(id, std::pair{std::move(scheduled), channelId});
    // The weak pointer keeps a queued task from prolonging the scheduler's life; once it is gone,
    // the task does nothing.
    Dispatcher::Current().Post(delay, [weak = weak_from_this(), id] {
        if (auto self = weak.lock()) self->FallDue(id);
    });
    return id;
}

void LocalNotificationScheduler::FallDue(int id) {
    auto it = pending.find(id);
    if (it == pending.end()) return; // cancelled
    const auto& [notification, channelId] = it->second;
    bool shown = false;
    if (const DesktopDisplay& display = Desktop()) shown = display(notification.title, notification.text);
    AppendRecord(NotificationsFile, {{"kind", "due"},
                                     {"id", id},
                                     {"channel", channelId},
                                     {"title", notification.title},
                                     {"text", notification.text},
                                     {"desktop", shown}});
    if (!notification.repeatInterval) {
        // The title, text and channel above are references into this entry, so it is erased only
        // after their last use.
        pending.erase(it);
        return;
    }
    // The interval counts from now, not from the planned fire time, so a late showing shifts the
    // later ones too.
    Dispatcher::Current().Post(static_cast<double>(notification.repeatInterval->count()), [weak = weak_from_this(), id] {
        if (auto self = weak.lock()) self->FallDue(id);
    });
}

void LocalNotificationScheduler::CancelAllScheduledNotifications() {
    // The record comes first because it needs the count that clear() sets to 0.
    AppendRecord(NotificationsFile, {{"kind", "cancelAll"}, {"count", pending.size()}});
    pending.clear();
}

} // namespace services::sdk
