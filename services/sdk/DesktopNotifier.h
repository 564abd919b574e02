#pragma once
#include <string>

namespace services::sdk {

/// The desktop's notification service (freedesktop notifications through
/// libnotify), for windowed runs: due local notifications pop up there.
class DesktopNotifier {
public:
    /// True when a notification service answers on the session bus; false,
    /// with a log line, when there is none (no daemon, no session bus).
    static bool Connect(const std::string& appName);
    /// Pops up one notification; false, with a log line, when it failed.
    static bool Show(const std::string& title, const std::string& text);
    static void Disconnect();
};

} // namespace services::sdk
