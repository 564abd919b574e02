#pragma once
#include "services/sdk/IEngineAnalytics.h"

namespace services::sdk {

/// Writes every custom event to engine_events.jsonl in the data folder,
/// values with their own JSON type.
class LocalEngineAnalytics final : public IEngineAnalytics {
public:
    void CustomEvent(const std::string& name, const BramwickKit::AnalyticsData& data) override;
};

} // namespace services::sdk
