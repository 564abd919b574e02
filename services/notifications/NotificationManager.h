#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "services/notifications/NotificationData.h"
#include "services/sdk/INotificationScheduler.h"

namespace services {

/// Schedules the local notifications of its data on the one channel it
/// registers. One survives scene loads; a later copy removes itself. Only
/// scene bindings (and the runner's `notifications.*` settings) call it.
class NotificationManager : public engine::Component {
public:
    static inline const char* ChannelId = "default_channel";

    static void Fields(engine::FieldTable<NotificationManager>& t);

    /// The surviving manager, or null.
    static NotificationManager* Instance() { return instance.get(); }

    engine::Ref<NotificationData> notificationData;

    void Awake() override;
    void Start() override;

    void ScheduleNotificationsFromData();
    void ScheduleNotification(const std::string& title, const std::string& message, sdk::LocalDateTime fireTime,
                              bool repeat, float repeatInterval);
    void TestNotifications() { ScheduleNotificationsFromData(); }
    void AddNotificationToData(const std::string& title, const std::string& message, float delay, bool repeat,
                               float repeatInterval);
    void ClearAllNotifications();

private:
    void InitializeNotifications();
    void ScheduleAndroidNotification(const std::string& title, const std::string& message, sdk::LocalDateTime fireTime,
                                     bool repeat, float repeatInterval);

    static inline engine::Ref<NotificationManager> instance;
};

/// The `notifications.*` and `clock` runner settings.
void RegisterNotificationSettings();

} // namespace services
