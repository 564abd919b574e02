/*
 * Converts each custom event to a record, visiting every variant value so that numbers, strings
 * and the like are not flattened to text.
 */
#include "services/sdk/LocalEngineAnalytics.h"

#include "services/sdk/LocalRecords.h"

namespace services::sdk {

void LocalEngineAnalytics::CustomEvent(const std::string& name, const BramwickKit::AnalyticsData& data) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : data) values[key] = std::visit([](const auto& v) { return nlohmann::json(v); }, value);
    AppendRecord(EngineEventsFile, {{"event", name}, {"data", std::move(values)}});
}

} // namespace services::sdk
