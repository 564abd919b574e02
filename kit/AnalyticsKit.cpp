/*
 * Forwards custom events to one sink shared by all AnalyticsKit objects, and turns event values
 * into text. Post calls the sink directly, before returning; events posted while none is set are
 * lost, not kept for later.
 */
#include "kit/AnalyticsKit.h"

#include <charconv>
#include <cmath>

#include "engine/log/Debug.h"

namespace BramwickKit {
namespace {

AnalyticsKit::Sink& CurrentSink() {
    // Created on first use, so SetSink works however early it is called.
    static AnalyticsKit::Sink sink;
    return sink;
}

std::string RealToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // with a point in every locale: 0.1 gives "0.1". The longest result, 24 characters, fits the
    // buffer.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

std::string ToText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(double number) const { return RealToText(number); }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    };
    return std::visit(Visitor{}, value);
}

void AnalyticsKit::Post(const std::string& eventName) { Post(eventName, {}); }

void AnalyticsKit::Post(const std::string& eventName, const AnalyticsData& eventData) {
    const Sink& sink = CurrentSink();
    if (!sink) {
        engine::Debug::LogWarning("[AnalyticsKit] No engine analytics connected; dropped event " + eventName);
        return;
    }
    sink(eventName, eventData);
}

void AnalyticsKit::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

} // namespace BramwickKit
