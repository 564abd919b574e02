#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/sdk/DependencyStatus.h"

namespace services::sdk {

/// One event parameter as the client takes it: a name and a text value.
struct EventParameter {
    std::string name;
    std::string value;
};

/// The analytics part of the analytics / remote configuration / push client.
class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    /// Completes on the main thread, in the frame loop, never from inside the call.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
};

} // namespace services::sdk
