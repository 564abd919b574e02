#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace services {

/// The maker's cross-promotion settings, from `data/config/more_apps.json`:
/// the endpoint's host, the store provider token of App Store links and the
/// largest bundle taken. `moreApps.host` (runner setting) replaces the host,
/// so a run can be pointed at a local catalogue server.
struct MoreAppsSettings {
    static constexpr const char* InfoPath = "/moreapps/moreappsbundle";
    static constexpr std::size_t DefaultMaxBundleBytes = 8 * 1024 * 1024;

    std::string host;               ///< "host" or "host:port"; empty: no cross-promotion
    std::string storeProviderToken;
    std::size_t maxBundleBytes = DefaultMaxBundleBytes;

    /// The file, with the runner's host when one was set. A missing or broken
    /// file is logged and leaves the host empty.
    static MoreAppsSettings Get();
    static MoreAppsSettings Load(const std::string& path);
    /// The endpoint's address: https, or http for a loopback host; empty
    /// without a host.
    std::string InfoAddress() const;

    /// `moreApps.host`; false for a value that is not a plain host[:port].
    static bool SetHostOverride(std::string_view value);
    static void RegisterSettings();
    static void ResetForTests();
};

} // namespace services
