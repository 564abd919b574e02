#pragma once
#include <array>
#include <map>
#include <string>
#include <utility>

namespace services::sdk {

/// Which mediation served the ad, as the attribution service names it.
enum class MediationNetwork { None, AdsSdkMediation, Custom };

constexpr auto EnumTable(MediationNetwork) {
    return std::array{
        std::pair{MediationNetwork::None, "None"},
        std::pair{MediationNetwork::AdsSdkMediation, "AdsSdkMediation"},
        std::pair{MediationNetwork::Custom, "Custom"},
    };
}

struct AdRevenue {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::None;
    std::string currencyCode;
    double revenue = 0; ///< whole currency units
};

/// The attribution service client; it only records ad revenue.
class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    virtual void LogAdRevenue(const AdRevenue& revenue, const std::map<std::string, std::string>& extraParameters) = 0;
};

} // namespace services::sdk
