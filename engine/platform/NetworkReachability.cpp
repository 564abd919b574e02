#include "engine/platform/NetworkReachability.h"

#include "engine/platform/EnumNames.h"

namespace engine {
namespace {

constexpr std::array<EnumName<NetworkReachability>, 3> Names{{
    {NetworkReachability::NotReachable, "NotReachable"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
}};

constexpr std::array<EnumName<NetworkReachability>, 3> ShortNames{{
    {NetworkReachability::NotReachable, "none"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "carrier"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "lan"},
}};

} // namespace

std::string_view ToString(NetworkReachability reachability) { return NameOf(Names, reachability); }

std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name) {
    if (auto value = ValueOf(ShortNames, name)) return value;
    return ValueOf(Names, name);
}

} // namespace engine
