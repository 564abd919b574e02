#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace services {

/// The endpoint's answer: which bundle is current and where it lies.
struct MoreAppsInfo {
    int bundleversion = 0;
    std::string bundlepathios;
    std::string bundlepathandroid;

    /// Reads the endpoint's JSON object. None, with `error` set, for anything
    /// but an object with a positive whole `bundleversion` and text in both
    /// paths (extra keys are ignored).
    static std::optional<MoreAppsInfo> Parse(std::string_view text, std::string& error);
};

} // namespace services
