/*
 * Turns setting texts into the process-wide values that the local clients read. The setters that
 * parse their text return false when they cannot, and leave the earlier values as they were.
 */
#include "services/sdk/LocalSdkSettings.h"

#include <charconv>
#include <cmath>

#include "engine/core/EnumTable.h"
#include "engine/platform/Application.h"

namespace services::sdk {

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    // Short names are tried first, then the full enum names, both ignoring case.
    if (auto status = engine::ParseIgnoreCase(ShortDependencyStatusNames(DependencyStatus{}), name)) return status;
    return engine::ParseIgnoreCase(EnumTable(DependencyStatus{}), name);
}

std::string LocalSdkSettings::RemoteConfigPath() {
    return remoteConfigFile.empty() ? engine::Application::dataPath() + "/config/remote_config.json" : remoteConfigFile;
}

bool LocalSdkSettings::SetDependencyStatus(std::string_view value) {
    const auto status = ParseDependencyStatus(value);
    if (!status) return false;
    dependencyStatus = *status;
    return true;
}

bool LocalSdkSettings::SetFetch(std::string_view value) {
    if (value == "ok" || value == "fail" || value == "cancel") {
        fetchOutcome = value == "ok" ? TaskOutcome::Succeeded : value == "fail" ? TaskOutcome::Failed : TaskOutcome::Cancelled;
        // Set again here so that a delay left by an earlier "slow" or number does not stick.
        fetchSeconds = FetchSeconds;
        return true;
    }
    if (value == "slow") {
        fetchOutcome = TaskOutcome::Succeeded;
        fetchSeconds = SlowFetchSeconds;
        return true;
    }
    double seconds = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The whole text must be a number: "2.5" is a success after 2.5 s, while "2s" stops at the "s"
    // and is refused. The finite check is needed because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) || seconds < 0) return false;
    fetchOutcome = TaskOutcome::Succeeded;
    fetchSeconds = seconds;
    return true;
}

bool LocalSdkSettings::SetRemoteConfigFile(std::string_view value) {
    // Whether the file exists is the fetch's business: a missing file is a
    // failed fetch, which scripts want to exercise.
    remoteConfigFile = std::string(value);
    return true;
}

// Keep these equal to the initial values in the header, or tests would start from a different
// state than a new process.
void LocalSdkSettings::ResetForTests() {
    dependencyStatus = DependencyStatus::Available;
    fetchOutcome = TaskOutcome::Succeeded;
    fetchSeconds = FetchSeconds;
    remoteConfigFile.clear();
}

} // namespace services::sdk
