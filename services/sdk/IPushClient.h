#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "services/sdk/TaskOutcome.h"

namespace services::sdk {

/// The visible part of a push message, when it has one.
struct PushNotification {
    std::string title;
    std::string body;
};

struct PushMessage {
    std::map<std::string, std::string> data;
    std::optional<PushNotification> notification;
};

/// The push messaging part of the service client. Listeners and completions
/// run on the main thread, in the frame loop.
class IPushClient {
public:
    virtual ~IPushClient() = default;
    virtual void OnTokenReceived(std::function<void(const std::string& token)> listener) = 0;
    virtual void OnMessageReceived(std::function<void(const PushMessage&)> listener) = 0;
    virtual void Subscribe(const std::string& topic, std::function<void(TaskOutcome)> done) = 0;
};

} // namespace services::sdk
