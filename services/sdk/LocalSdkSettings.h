#pragma once
#include <string>
#include <string_view>

#include "services/sdk/DependencyStatus.h"
#include "services/sdk/TaskOutcome.h"

namespace services::sdk {

/// What the local clients do, as the runner settings chose it. Process-wide,
/// like the settings themselves.
struct LocalSdkSettings {
    /// Latency of the dependency check.
    static constexpr double DependencyCheckSeconds = 0.25;
    /// Latency of the quick client calls (set defaults, activate, subscribe).
    static constexpr double CallSeconds = 0.1;
    static constexpr double FetchSeconds = 0.5;
    static constexpr double SlowFetchSeconds = 10.0;

    static inline DependencyStatus dependencyStatus = DependencyStatus::Available;
    static inline TaskOutcome fetchOutcome = TaskOutcome::Succeeded;
    static inline double fetchSeconds = FetchSeconds;
    /// The server's values; empty means <dataPath>/config/remote_config.json.
    static inline std::string remoteConfigFile;

    static std::string RemoteConfigPath();

    /// `available` or a failure name (`missing`, `UnavailableMissing` …).
    static bool SetDependencyStatus(std::string_view value);
    /// `ok`, `fail`, `cancel`, `slow` or a delay in seconds (a slow success).
    static bool SetFetch(std::string_view value);
    static bool SetRemoteConfigFile(std::string_view value);

    static void ResetForTests();
};

} // namespace services::sdk
