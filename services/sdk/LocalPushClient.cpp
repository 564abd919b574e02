/*
 * Answers every push call through the dispatcher, so listeners and callbacks do not run inside the
 * call that registers them. Queued work that needs the client holds it weakly and is dropped,
 * callback included, once the client is gone.
 */
#include "services/sdk/LocalPushClient.h"

#include "engine/platform/Application.h"
#include "services/sdk/Dispatcher.h"
#include "services/sdk/LocalSdkSettings.h"

namespace services::sdk {

void LocalPushClient::OnTokenReceived(std::function<void(const std::string&)> listener) {
    if (!listener) return;
    Dispatcher::Current().Post(LocalSdkSettings::CallSeconds, [listener = std::move(listener)] { listener("local-push-token"); });
}

void LocalPushClient::OnMessageReceived(std::function<void(const PushMessage&)> listener) {
    if (listener) messageListeners.push_back(std::move(listener));
}

void LocalPushClient::Subscribe(const std::string& topic, std::function<void(TaskOutcome)> done) {
    Dispatcher::Current().Post(LocalSdkSettings::CallSeconds, [self = weak_from_this(), topic, done = std::move(done)] {
        auto client = self.lock();
        if (!client) return;
        // Checked when the delay ends, so going offline after the call still makes the
        // subscription fail.
        const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
        if (online) client->subscribed.insert(topic);
        if (done) done(online ? TaskOutcome::Succeeded : TaskOutcome::Failed);
    });
}

void LocalPushClient::Deliver(PushMessage message) {
    Dispatcher::Current().Post(0, [self = weak_from_this(), message = std::move(message)] {
        // The loop walks a copy of the list, since a listener may register another one and the
        // growing vector would invalidate the iteration.
        if (auto client = self.lock())
            for (const auto& listener : std::vector(client->messageListeners)) listener(message);
    });
}

} // namespace services::sdk
