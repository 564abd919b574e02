#pragma once
#include "services/sdk/IAttributionClient.h"

namespace services::sdk {

/// Writes every revenue report to attribution.jsonl in the data folder.
class LocalAttributionClient final : public IAttributionClient {
public:
    void LogAdRevenue(const AdRevenue& revenue, const std::map<std::string, std::string>& extraParameters) override;
};

} // namespace services::sdk
