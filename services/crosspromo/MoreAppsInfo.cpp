/*
 * Turns the endpoint's JSON answer into a MoreAppsInfo, or into an error text and no value at the
 * first field that fails.
 */
#include "services/crosspromo/MoreAppsInfo.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace services {

std::optional<MoreAppsInfo> MoreAppsInfo::Parse(std::string_view text, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    MoreAppsInfo info;
    const auto version = doc.find("bundleversion");
    // A number written as 3.0 is a floating-point value in JSON for Modern C++ and is refused; 3
    // is accepted.
    if (version == doc.end() || !version->is_number_integer()) {
        error = "bundleversion is missing or not a whole number";
        return std::nullopt;
    }
    // The range is tested on the JSON number before it is narrowed to int: 2147483647 passes,
    // 2147483648 is refused instead of wrapping.
    if (*version <= 0 || *version > std::numeric_limits<int>::max()) {
        error = "bundleversion " + version->dump() + " is not a positive version";
        return std::nullopt;
    }
    info.bundleversion = version->get<int>();
    // Pairs each key with the member it fills. An empty string passes here.
    for (const auto& [key, into] : {std::pair{"bundlepathios", &info.bundlepathios},
                                    std::pair{"bundlepathandroid", &info.bundlepathandroid}}) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_string()) {
            error = std::string(key) + " is missing or not text";
            return std::nullopt;
        }
        *into = it->get<std::string>();
    }
    return info;
}

} // namespace services
