#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace services::sdk {

/// How loudly a channel's notifications may interrupt, as Android numbers it.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

using LocalDateTime = std::chrono::system_clock::time_point;

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    LocalDateTime fireTime;
    /// Repeats at this interval after the first time, when set.
    std::optional<std::chrono::seconds> repeatInterval;
};

/// The device's local notification scheduler: notifications on registered
/// channels, shown by the system at their time, also when the app is closed.
class INotificationScheduler {
public:
    virtual ~INotificationScheduler() = default;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    /// The notification's id; -1 when it was not scheduled.
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
};

} // namespace services::sdk
