#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"

namespace BramwickKit {

/// A value of an analytics event: text, whole number, real number or flag.
using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;
/// Event data in the order the caller listed it.
using AnalyticsData = std::vector<std::pair<std::string, AnalyticsValue>>;

/// The value as text: 5 → "5", 2.5 → "2.5", true → "true".
std::string ToText(const AnalyticsValue& value);

/// The game's way into the engine's own analytics: custom events, sent at
/// once, never queued. The events go to the sink the services layer connects
/// at start-up; the kit itself knows no analytics backend.
class AnalyticsKit : public engine::Component {
public:
    using Sink = std::function<void(const std::string& eventName, const AnalyticsData& eventData)>;

    /// A custom event with empty data.
    void Post(const std::string& eventName);
    void Post(const std::string& eventName, const AnalyticsData& eventData);

    /// Where events go; an empty sink drops them with a warning.
    static void SetSink(Sink sink);
};

} // namespace BramwickKit
