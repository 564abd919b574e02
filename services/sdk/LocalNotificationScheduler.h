#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/sdk/INotificationScheduler.h"

namespace services::sdk {

inline constexpr const char* NotificationsFile = "notifications.jsonl";

/// The local scheduler: records every channel, scheduled notification, due
/// notification and cancel in notifications.jsonl. A notification falls due
/// while the game runs, at its fire time by the local clock, and again at
/// every repeat; a due one is also handed to the desktop when a desktop
/// display was installed (windowed runs with a notification service only).
class LocalNotificationScheduler final : public INotificationScheduler,
                                         public std::enable_shared_from_this<LocalNotificationScheduler> {
public:
    /// Shows a due notification on the desktop; false when it could not.
    using DesktopDisplay = std::function<bool(const std::string& title, const std::string& text)>;

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelAllScheduledNotifications() override;

    /// Notifications scheduled and not cancelled (repeating ones stay).
    int PendingCount() const { return static_cast<int>(pending.size()); }

    /// For the whole process: null shows nothing (headless runs, tests).
    static void SetDesktopDisplay(DesktopDisplay display);

private:
    void FallDue(int id);

    std::map<std::string, NotificationChannel> channels;
    std::map<int, std::pair<LocalNotification, std::string>> pending;
    int lastId = 0;
};

} // namespace services::sdk
