/*
 * Stamps a record with the current frame and time, then appends it to the named file in the
 * persistent data folder.
 */
#include "services/sdk/LocalRecords.h"

#include <cmath>
#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/JsonLines.h"
#include "engine/time/Time.h"

namespace services::sdk {

bool AppendRecord(const std::string& fileName, nlohmann::json record) {
    // Set here on the by-value copy, so a caller's own "frame" or "time" key is overwritten.
    record["frame"] = engine::Time::frameCount();
    // Milliseconds are plenty for a person reading the file.
    record["time"] = std::round(engine::Time::unscaledTimeAsDouble() * 1000.0) / 1000.0;
    return engine::JsonLines::Append(std::filesystem::path(engine::Application::persistentDataPath()) / fileName, record);
}

} // namespace services::sdk
