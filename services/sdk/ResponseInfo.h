#pragma once
#include <optional>
#include <string>

namespace services::sdk {

/// The ad source that served an ad.
struct AdapterResponseInfo {
    std::string adSourceId;
    std::string adSourceName;
    std::string adSourceInstanceName;
};

/// The ads SDK's description of a served ad; the adapter part is missing
/// when the SDK could not say which source served it.
struct ResponseInfo {
    std::optional<AdapterResponseInfo> loadedAdapterResponseInfo;
};

} // namespace services::sdk
