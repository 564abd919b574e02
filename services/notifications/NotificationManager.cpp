/*
 * Turns notification data into scheduled local notifications and offers the same actions as runner
 * settings. Awake settles which manager is the shared instance, and Start then registers the
 * channel that later sends refer to. Data items and direct calls both end in
 * ScheduleAndroidNotification, which settles the repeat interval, sends and logs. The runner
 * settings at the end look up the shared instance on each call, so they work only while a manager
 * exists.
 */
#include "services/notifications/NotificationManager.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/RunnerSettings.h"
#include "services/sdk/LocalClock.h"
#include "services/sdk/ServiceClients.h"

namespace services {

using engine::Debug;

namespace {

/// Whole seconds as "60", others as "1.5".
std::string SecondsText(float seconds) {
    char text[32];
    // The 1e9 bound keeps the cast to long long in range, since converting an infinite or huge
    // float is undefined. Infinity and NaN therefore go to the %g branch.
    if (std::floor(seconds) == seconds && std::fabs(seconds) < 1e9f)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(seconds));
    else
        std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

/// Finite and not negative, else 0 (with a warning): a bad asset value must
/// not schedule into the past or overflow the clock.
float CheckedSeconds(float seconds, const char* what) {
    // 366 days, or 31622400 seconds, is the longest wait accepted; anything longer becomes 0, not
    // the maximum.
    constexpr float Longest = 366.0f * 24.0f * 3600.0f;
    if (std::isfinite(seconds) && seconds >= 0.0f && seconds <= Longest) return seconds;
    Debug::LogWarning(std::string("[NotificationManager] ") + what + " out of range (" + SecondsText(seconds) +
                      " s); using 0 s.");
    return 0.0f;
}

sdk::LocalDateTime After(float seconds) {
    // Goes through double seconds so that fractions survive until the cast, which truncates to the
    // clock's own unit.
    return sdk::LocalClock::Now() +
           std::chrono::duration_cast<sdk::LocalDateTime::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

void NotificationManager::Fields(engine::FieldTable<NotificationManager>& t) {
    t.Field("notificationData", &NotificationManager::notificationData);
    t.Method("ScheduleNotificationsFromData", &NotificationManager::ScheduleNotificationsFromData);
    t.Method("TestNotifications", &NotificationManager::TestNotifications);
    t.Method("ClearAllNotifications", &NotificationManager::ClearAllNotifications);
}

void NotificationManager::Awake() {
    // A later copy leaves before it can replace `instance` or mark its own root as persistent. An
    // empty reference lets the next manager take over.
    if (instance && instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    // Marks the root of the hierarchy, so a manager nested under a parent is kept together with
    // the objects above it.
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void NotificationManager::Start() {
    // A copy rejected in Awake must not register the channel again, should it still reach Start.
    if (instance.get() == this) InitializeNotifications();
}

void NotificationManager::InitializeNotifications() {
    // Android 8 and later does not show a notification whose channel does not exist, so this has
    // to run before the first send.
    sdk::ServiceClients::Current().notifications().RegisterNotificationChannel(
        {ChannelId, "Default Channel", "Generic notifications", sdk::NotificationImportance::High});
    Debug::Log("Android Notification Channel initialized.");
}

// Nothing is cancelled first, so calling this twice sends every item twice. Each delay is counted
// from the clock as read for that item.
void NotificationManager::ScheduleNotificationsFromData() {
    if (!notificationData) {
        Debug::LogError("NotificationData is not assigned in Inspector!");
        return;
    }
    for (const NotificationData::NotificationItem& item : notificationData->Notifications())
        ScheduleAndroidNotification(item.Title(), item.Message(), After(CheckedSeconds(item.Delay(), "Delay")),
                                    item.Repeat(), item.RepeatInterval());
}

void NotificationManager::ScheduleNotification(const std::string& title, const std::string& message,
                                               sdk::LocalDateTime fireTime, bool repeat, float repeatInterval) {
    ScheduleAndroidNotification(title, message, fireTime, repeat, repeatInterval);
}

// `fireTime` is used as given; the range check on delays is applied only to items coming from the
// data. Without `repeat` the interval is ignored and the notification carries none.
void NotificationManager::ScheduleAndroidNotification(const std::string& title, const std::string& message,
                                                      sdk::LocalDateTime fireTime, bool repeat, float repeatInterval) {
    sdk::LocalNotification notification{title, message, "icon_small", "icon_large", fireTime, std::nullopt};
    if (repeat) {
        // A repeat of less than a second would fire every frame.
        const float interval = std::max(1.0f, CheckedSeconds(repeatInterval, "Repeat interval"));
        // Rounded because the scheduler is given whole seconds: 2.5 becomes 3, and an invalid -5
        // becomes 0 in the check and then 1. Writing the result back to the parameter makes the
        // log line below show the interval really used.
        repeatInterval = std::round(interval);
        notification.repeatInterval = std::chrono::seconds(static_cast<long long>(repeatInterval));
    }
    const int id = sdk::ServiceClients::Current().notifications().SendNotification(notification, ChannelId);
    std::string line = "Scheduled Android Notification with ID: " + std::to_string(id) + " at " +
                       sdk::LocalClock::Format(fireTime);
    if (repeat) line += " (Repeats every " + SecondsText(repeatInterval) + "s)";
    Debug::Log(line);
}

// Changes the data only. The item is not sent until ScheduleNotificationsFromData runs, which also
// sends all the older items.
void NotificationManager::AddNotificationToData(const std::string& title, const std::string& message, float delay,
                                                bool repeat, float repeatInterval) {
    if (!notificationData) {
        Debug::LogError("NotificationData is not assigned!");
        return;
    }
    notificationData->AddNotification(title, message, delay, repeat, repeatInterval);
    Debug::Log("Added new notification to NotificationData.");
}

void NotificationManager::ClearAllNotifications() {
    // The items in the notification data stay, so they can be scheduled again afterwards.
    sdk::ServiceClients::Current().notifications().CancelAllScheduledNotifications();
    Debug::Log("Cleared all Android notifications.");
}

// Runner settings ----------------------------------------------------------------

namespace {

// Keeps empty parts: "a||5" gives "a", "" and "5", and an empty text gives one empty part. There
// is no escape, so a title or message cannot contain a bar.
std::vector<std::string> SplitBars(std::string_view text) {
    std::vector<std::string> parts;
    for (;;) {
        const auto bar = text.find('|');
        // When no bar is left, `bar` is npos and substr takes the whole remainder as the last
        // part.
        parts.emplace_back(text.substr(0, bar));
        if (bar == std::string_view::npos) return parts;
        text = text.substr(bar + 1);
    }
}

// The whole text must be a number: "5s", " 5" and "+5" fail. from_chars also reads "inf" and
// "nan", hence the isfinite test. It ignores the locale, so the decimal sign is a point.
bool ParseFloat(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

} // namespace

void RegisterNotificationSettings() {
    using engine::RunnerSettings;
    // After reads this clock at the moment of scheduling, so a later change does not move fire
    // times already computed.
    RunnerSettings::Register("clock", [](std::string_view v) { return sdk::LocalClock::SetStart(v); },
                             "YYYY-MM-DDTHH:MM:SS: the device's local date and time now (default: the wall clock)");
    RunnerSettings::Register(
        "notifications.add",
        [](std::string_view v) {
            NotificationManager* manager = NotificationManager::Instance();
            const std::vector<std::string> parts = SplitBars(v);
            float delay = 0, interval = 0;
            // The count is tested before parts[2] is read. The number of parts also decides the
            // repeat: "Hi|Text|5" is sent once after 5 seconds, while "Hi|Text|5|60" repeats every
            // 60.
            if (!manager || parts.size() < 3 || parts.size() > 4 || !ParseFloat(parts[2], delay)) return false;
            if (parts.size() == 4 && !ParseFloat(parts[3], interval)) return false;
            manager->AddNotificationToData(parts[0], parts[1], delay, parts.size() == 4, interval);
            return true;
        },
        "TITLE|MESSAGE|DELAY[|REPEAT_INTERVAL]: adds an item to the notification data now");
    RunnerSettings::Register(
        "notifications.schedule",
        [](std::string_view) {
            NotificationManager* manager = NotificationManager::Instance();
            if (manager) manager->ScheduleNotificationsFromData();
            return manager != nullptr;
        },
        "any value: schedules every item of the notification data now");
    RunnerSettings::Register(
        "notifications.clear",
        [](std::string_view) {
            NotificationManager* manager = NotificationManager::Instance();
            if (manager) manager->ClearAllNotifications();
            return manager != nullptr;
        },
        "any value: cancels every scheduled notification now");
}

} // namespace services
