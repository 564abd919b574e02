/*
 * Moves server values through two stages: a completed fetch parks them in `fetched`, and Activate
 * makes them the `active` set that GetValue reads. Until then lookups keep giving the earlier
 * values, with the defaults behind them. Answers arrive through the dispatcher, so a caller should
 * wait for the fetch callback before activating.
 */
#include "services/sdk/LocalRemoteConfigClient.h"

#include <fstream>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "services/sdk/Dispatcher.h"
#include "services/sdk/LocalSdkSettings.h"

namespace services::sdk {
namespace {

/// The server's values, or none with the reason logged.
std::optional<std::map<std::string, nlohmann::json>> ReadServerValues(const std::string& path) {
    auto fail = [&](const std::string& why) {
        engine::Debug::LogWarning("[RemoteConfig] Cannot read server values from " + path + ": " + why);
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("no such file");
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("not a JSON object of key to value");
    std::map<std::string, nlohmann::json> values;
    for (auto& [key, value] : doc.items()) values[key] = value;
    return values;
}

// Wraps a task so that it runs only while the client still exists. The lock holds the client alive
// during the body; if it is already gone, the body is skipped and its `done` is not called.
template <class F>
auto Guarded(std::weak_ptr<LocalRemoteConfigClient> self, F body) {
    return [self = std::move(self), body = std::move(body)]() mutable {
        if (auto client = self.lock()) body(*client);
    };
}

} // namespace

void LocalRemoteConfigClient::SetDefaults(const RemoteConfigDefaults& values, std::function<void(TaskOutcome)> done) {
    // Merges into the earlier defaults: a repeated key is replaced and other keys stay.
    for (const auto& [key, value] : values)
        defaults[key] = std::visit([](auto v) { return nlohmann::json(v); }, value);
    Dispatcher::Current().Post(LocalSdkSettings::CallSeconds, [done = std::move(done)] { done(TaskOutcome::Succeeded); });
}

void LocalRemoteConfigClient::Fetch(double cacheExpirySeconds, std::function<void(TaskOutcome)> done) {
    const double now = engine::Time::unscaledTimeAsDouble();
    // After a success at 100 s with an expiry of 60, a call at 130 is answered without reading the
    // file, and one at 160 fetches again. An expiry of 0 skips this shortcut.
    if (lastFetchTime && cacheExpirySeconds > 0 && now - *lastFetchTime < cacheExpirySeconds) {
        Dispatcher::Current().Post(LocalSdkSettings::CallSeconds, [done = std::move(done)] { done(TaskOutcome::Succeeded); });
        return;
    }
    Dispatcher::Current().Post(LocalSdkSettings::fetchSeconds,
                               Guarded(weak_from_this(), [done = std::move(done)](LocalRemoteConfigClient& client) {
                                   done(client.CompleteFetch());
                               }));
}

TaskOutcome LocalRemoteConfigClient::CompleteFetch() {
    // Counts failed fetches too, but not the ones answered from the cache.
    ++fetches;
    if (LocalSdkSettings::fetchOutcome != TaskOutcome::Succeeded) return LocalSdkSettings::fetchOutcome;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        return TaskOutcome::Failed;
    auto values = ReadServerValues(LocalSdkSettings::RemoteConfigPath());
    if (!values) return TaskOutcome::Failed;
    // Values from an earlier fetch that were not activated are replaced, not merged.
    fetched = std::move(values);
    // Set only on success, so a failed fetch does not start a new cache period.
    lastFetchTime = engine::Time::unscaledTimeAsDouble();
    return TaskOutcome::Succeeded;
}

void LocalRemoteConfigClient::Activate(std::function<void(bool)> done) {
    Dispatcher::Current().Post(LocalSdkSettings::CallSeconds,
                               Guarded(weak_from_this(), [done = std::move(done)](LocalRemoteConfigClient& client) {
                                   bool changed = false;
                                   if (client.fetched) {
                                       // Compared before the move below empties `fetched`.
                                       changed = *client.fetched != client.active;
                                       client.active = std::move(*client.fetched);
                                       // A moved-from optional still holds a value, so without the
                                       // reset a second Activate would put the leftover map in
                                       // place of the active one.
                                       client.fetched.reset();
                                   }
                                   done(changed);
                               }));
}

RemoteConfigValue LocalRemoteConfigClient::GetValue(const std::string& key) const {
    // A remote value hides the default of the same key, even when it is a JSON null.
    if (auto it = active.find(key); it != active.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults.find(key); it != defaults.end()) return {it->second, ValueSource::Default};
    return {};
}

} // namespace services::sdk
