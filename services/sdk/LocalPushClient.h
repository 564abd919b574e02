#pragma once
#include <memory>
#include <set>
#include <vector>

#include "services/sdk/IPushClient.h"

namespace services::sdk {

/// Subscriptions succeed after a short delay when the device is online and
/// fail otherwise; a registration token arrives shortly after a listener
/// registers; messages come only from Deliver.
class LocalPushClient final : public IPushClient, public std::enable_shared_from_this<LocalPushClient> {
public:
    void OnTokenReceived(std::function<void(const std::string& token)> listener) override;
    void OnMessageReceived(std::function<void(const PushMessage&)> listener) override;
    void Subscribe(const std::string& topic, std::function<void(TaskOutcome)> done) override;

    /// Hands a message to the listeners in the next frame.
    void Deliver(PushMessage message);
    const std::set<std::string>& topics() const { return subscribed; }

private:
    std::vector<std::function<void(const PushMessage&)>> messageListeners;
    std::set<std::string> subscribed;
};

} // namespace services::sdk
