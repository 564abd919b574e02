#pragma once
#include <optional>
#include <string_view>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

std::string_view ToString(NetworkReachability reachability);
/// Takes the member names and the runner's short forms: none, carrier, lan.
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name);

} // namespace engine
