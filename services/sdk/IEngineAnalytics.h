#pragma once
#include <string>

#include "kit/AnalyticsKit.h"

namespace services::sdk {

/// The engine's own analytics: custom events with typed data, not queued.
class IEngineAnalytics {
public:
    virtual ~IEngineAnalytics() = default;
    virtual void CustomEvent(const std::string& name, const BramwickKit::AnalyticsData& data) = 0;
};

} // namespace services::sdk
