/*
 * Converts reachability values to text and back; ToString takes its text from EnumName alone, so
 * the short forms none, carrier and lan are accepted as input but not produced by it.
 */
#include "engine/platform/NetworkReachability.h"

#include "engine/core/EnumTable.h"

namespace engine {

std::string_view ToString(NetworkReachability reachability) {
    const char* name = EnumName(reachability);
    return name ? name : "?";
}

std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name) {
    // The runner's short names first: none, carrier, lan.
    if (auto value = ParseIgnoreCase(ShortReachabilityNames(NetworkReachability{}), name)) return value;
    return EnumParseIgnoreCase<NetworkReachability>(name);
}

} // namespace engine
