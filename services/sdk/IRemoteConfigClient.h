#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "services/sdk/RemoteConfigValue.h"
#include "services/sdk/TaskOutcome.h"

namespace services::sdk {

using RemoteConfigDefault = std::variant<bool, std::int64_t>;
/// Key and default, in the order they were listed.
using RemoteConfigDefaults = std::vector<std::pair<std::string, RemoteConfigDefault>>;

/// The remote configuration part of the service client. Every completion is
/// delivered on the main thread, in the frame loop, never from inside the call.
class IRemoteConfigClient {
public:
    virtual ~IRemoteConfigClient() = default;
    virtual void SetDefaults(const RemoteConfigDefaults& defaults, std::function<void(TaskOutcome)> done) = 0;
    /// Values cached for less than `cacheExpirySeconds` are reused; zero
    /// always asks the server.
    virtual void Fetch(double cacheExpirySeconds, std::function<void(TaskOutcome)> done) = 0;
    /// Makes the last fetched values current; true when that changed anything.
    virtual void Activate(std::function<void(bool activated)> done) = 0;
    /// The activated value, else the registered default, else an undefined value.
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
};

} // namespace services::sdk
