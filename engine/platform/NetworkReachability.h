/*
 * Defines the reachability states and the two name tables that text conversion works from. Each
 * table is a constexpr function whose unnamed argument only selects the enum type, so its value
 * does not matter.
 */
#pragma once
#include <array>
#include <optional>
#include <utility>
#include <string_view>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

std::string_view ToString(NetworkReachability reachability);
/// Takes the member names and the runner's short forms: none, carrier, lan.
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name);

constexpr auto EnumTable(NetworkReachability) {
    return std::array{
        std::pair{NetworkReachability::NotReachable, "NotReachable"},
        std::pair{NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
        std::pair{NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
    };
}

// Kept apart from EnumTable so the short names do not mix with the member names. A new state needs
// a row here only if the runner should accept a short form for it.
constexpr auto ShortReachabilityNames(NetworkReachability) {
    return std::array{
        std::pair{NetworkReachability::NotReachable, "none"},
        std::pair{NetworkReachability::ReachableViaCarrierDataNetwork, "carrier"},
        std::pair{NetworkReachability::ReachableViaLocalAreaNetwork, "lan"},
    };
}

} // namespace engine
