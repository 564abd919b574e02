#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace services::sdk {

/// The files in the user's data folder where the local clients write what
/// the game reported, one JSON object a line.
inline constexpr const char* EventsFile = "events.jsonl";
inline constexpr const char* AttributionFile = "attribution.jsonl";
inline constexpr const char* EngineEventsFile = "engine_events.jsonl";
inline constexpr const char* ReviewsFile = "reviews.jsonl";

/// Appends `record` with the frame and the unscaled time added; false (and
/// an error logged) when the file cannot be written.
bool AppendRecord(const std::string& fileName, nlohmann::json record);

} // namespace services::sdk
