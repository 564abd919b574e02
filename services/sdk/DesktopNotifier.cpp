/*
 * Wraps libnotify, using its global initialised flag as the only connection state. Connect leaves
 * the flag set only when a notification server answers, Show does nothing without it, and
 * Disconnect clears it.
 */
#include "services/sdk/DesktopNotifier.h"

#include <libnotify/notify.h>

#include "engine/log/Debug.h"

namespace services::sdk {
namespace {

// Takes ownership of the error and frees it, so the text is copied first. A null error gives
// "unknown error".
std::string TakeMessage(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

} // namespace

bool DesktopNotifier::Connect(const std::string& appName) {
    if (!notify_is_initted() && !notify_init(appName.c_str())) {
        engine::Debug::LogWarning("[DesktopNotifier] libnotify could not start; notifications are only recorded.");
        return false;
    }
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *specVersion = nullptr;
    if (!notify_get_server_info(&name, &vendor, &version, &specVersion)) {
        engine::Debug::Log("[DesktopNotifier] No notification service on this desktop; notifications are only recorded.");
        // Clears the flag set by notify_init, so later Show calls return false at once.
        notify_uninit();
        return false;
    }
    engine::Debug::Log(std::string("[DesktopNotifier] Notification service: ") + (name ? name : "?"));
    // The caller owns these four strings; g_free accepts null.
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(specVersion);
    return true;
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    if (!notify_is_initted()) return false;
    NotifyNotification* notification = notify_notification_new(title.c_str(), text.c_str(), "dialog-information");
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    // Drops our reference whether or not showing succeeded; the error is a separate allocation and
    // stays readable.
    g_object_unref(G_OBJECT(notification));
    if (!shown) engine::Debug::LogWarning("[DesktopNotifier] Notification not shown: " + TakeMessage(error));
    return shown;
}

void DesktopNotifier::Disconnect() {
    if (notify_is_initted()) notify_uninit();
}

} // namespace services::sdk
