/*
 * Lists the notification fields in the engine's field tables, which tie each name to a member, and
 * appends new items to the list.
 */
#include "services/notifications/NotificationData.h"

#include "engine/core/FieldCodec.h"

namespace services {

void NotificationData::NotificationItem::Fields(engine::FieldTable<NotificationItem>& t) {
    t.Field("notificationTitle", &NotificationItem::notificationTitle);
    t.Field("notificationMessage", &NotificationItem::notificationMessage);
    t.Field("delayInSeconds", &NotificationItem::delayInSeconds);
    t.Field("repeat", &NotificationItem::repeat);
    t.Field("repeatInterval", &NotificationItem::repeatInterval);
}

void NotificationData::Fields(engine::FieldTable<NotificationData>& t) {
    t.Field("notifications", &NotificationData::notifications);
}

// Values are stored unchecked. NotificationManager tests delay and interval when it schedules, so
// an out-of-range number can sit in the list until then.
void NotificationData::AddNotification(std::string title, std::string message, float delay, bool repeat,
                                       float repeatInterval) {
    notifications.emplace_back(std::move(title), std::move(message), delay, repeat, repeatInterval);
}

} // namespace services
