#pragma once
#include <map>
#include <memory>
#include <optional>

#include "services/sdk/IRemoteConfigClient.h"

namespace services::sdk {

/// The server is a JSON file of key → value (`remoteConfig`, by default
/// data/config/remote_config.json), read when a fetch completes. A fetch
/// fails when the device is offline at that moment, when the file is missing
/// or is not one JSON object, or when `remoteConfig.fetch` says so.
class LocalRemoteConfigClient final : public IRemoteConfigClient,
                                      public std::enable_shared_from_this<LocalRemoteConfigClient> {
public:
    void SetDefaults(const RemoteConfigDefaults& defaults, std::function<void(TaskOutcome)> done) override;
    void Fetch(double cacheExpirySeconds, std::function<void(TaskOutcome)> done) override;
    void Activate(std::function<void(bool activated)> done) override;
    RemoteConfigValue GetValue(const std::string& key) const override;

    int fetchCount() const { return fetches; }

private:
    TaskOutcome CompleteFetch();

    std::map<std::string, nlohmann::json> defaults;
    std::map<std::string, nlohmann::json> active;
    std::optional<std::map<std::string, nlohmann::json>> fetched; // waiting for Activate
    std::optional<double> lastFetchTime;
    int fetches = 0;
};

} // namespace services::sdk
