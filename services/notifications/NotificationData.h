/*
 * Holds the list of notifications that NotificationManager walks when it schedules. Each item is
 * plain data with defaults, and changing the list does not touch notifications already handed to
 * the scheduler.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/scene/DataAsset.h"

namespace services {

/// The local notifications the game can schedule, in order. Items added
/// while the game runs are not saved.
class NotificationData : public engine::DataAsset {
public:
    struct NotificationItem {
        std::string notificationTitle = "Default Title";
        std::string notificationMessage = "Default Message";
        // Counted from the moment the item is scheduled, not from when it was added.
        float delayInSeconds = 10.0f;
        bool repeat = false;
        // Read only when `repeat` is true.
        float repeatInterval = 60.0f; ///< seconds

        // Must be declared because the constructor below suppresses the implicit one; it keeps the
        // member defaults.
        NotificationItem() = default;
        NotificationItem(std::string title, std::string message, float delay, bool repeats, float interval)
            : notificationTitle(std::move(title)), notificationMessage(std::move(message)), delayInSeconds(delay),
              repeat(repeats), repeatInterval(interval) {}
        static void Fields(engine::FieldTable<NotificationItem>& t);

        const std::string& Title() const { return notificationTitle; }
        const std::string& Message() const { return notificationMessage; }
        float Delay() const { return delayInSeconds; }
        bool Repeat() const { return repeat; }
        float RepeatInterval() const { return repeatInterval; }
    };

    static void Fields(engine::FieldTable<NotificationData>& t);

    std::vector<NotificationItem> notifications;

    // Returns the live list, so adding or clearing while iterating over it invalidates the
    // iteration.
    const std::vector<NotificationItem>& Notifications() const { return notifications; }
    void AddNotification(std::string title, std::string message, float delay, bool repeat, float repeatInterval);
    void ClearNotifications() { notifications.clear(); }
};

} // namespace services
