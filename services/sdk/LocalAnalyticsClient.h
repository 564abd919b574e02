#pragma once
#include <memory>

#include "services/sdk/IAnalyticsClient.h"

namespace services::sdk {

/// Answers the dependency check with `analytics.status` after a short delay
/// and writes every logged event to events.jsonl in the data folder.
class LocalAnalyticsClient final : public IAnalyticsClient, public std::enable_shared_from_this<LocalAnalyticsClient> {
public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;

    bool analyticsCollectionEnabled() const { return collectionEnabled; }

private:
    bool collectionEnabled = true; // collection is on until the game says otherwise
};

} // namespace services::sdk
