/*
 * Turns one ad revenue report into one JSON record, with the mediation network written by name
 * instead of by number.
 */
#include "services/sdk/LocalAttributionClient.h"

#include "engine/core/EnumTable.h"
#include "services/sdk/LocalRecords.h"

namespace services::sdk {

void LocalAttributionClient::LogAdRevenue(const AdRevenue& revenue,
                                          const std::map<std::string, std::string>& extraParameters) {
    // The name may be null, and a null pointer cannot become a JSON string, so "None" is written
    // in its place.
    const char* mediation = engine::EnumName(revenue.mediationNetwork);
    AppendRecord(AttributionFile, {{"monetizationNetwork", revenue.monetizationNetwork},
                                   {"mediationNetwork", mediation ? mediation : "None"},
                                   {"currency", revenue.currencyCode},
                                   {"revenue", revenue.revenue},
                                   {"parameters", extraParameters}});
}

} // namespace services::sdk
