/*
 * Events are appended to a record file at once, while the dependency answer goes through the
 * dispatcher and reaches its caller later.
 */
#include "services/sdk/LocalAnalyticsClient.h"

#include "services/sdk/Dispatcher.h"
#include "services/sdk/LocalRecords.h"
#include "services/sdk/LocalSdkSettings.h"

namespace services::sdk {

void LocalAnalyticsClient::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Read now instead of inside the posted lambda, so a settings change during the delay does not
    // alter this answer.
    const DependencyStatus status = LocalSdkSettings::dependencyStatus;
    Dispatcher::Current().Post(LocalSdkSettings::DependencyCheckSeconds,
                               [done = std::move(done), status] { done(status); });
}

void LocalAnalyticsClient::LogEvent(const std::string& name) {
    if (!collectionEnabled) return;
    AppendRecord(EventsFile, {{"event", name}});
}

void LocalAnalyticsClient::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    if (!collectionEnabled) return;
    nlohmann::json values = nlohmann::json::object();
    // Assigning by key means the last parameter wins when two share a name.
    for (const EventParameter& p : parameters) values[p.name] = p.value;
    AppendRecord(EventsFile, {{"event", name}, {"parameters", std::move(values)}});
}

} // namespace services::sdk
