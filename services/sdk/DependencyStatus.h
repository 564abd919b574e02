/*
 * Names for the analytics dependency states, kept in two compile-time tables: one holds the member
 * names, the other the short forms used in settings text. Both functions ignore the value of their
 * argument; its type alone picks the overload, so generic code can find the table for an enum.
 */
#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace services::sdk {

/// Result of the analytics client's dependency check; only Available counts
/// as ready.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// A new member needs a row here and in ShortDependencyStatusNames, since the compiler does not
// report a missing one. The array's length follows from the rows, currently eight.
constexpr auto EnumTable(DependencyStatus) {
    return std::array{
        std::pair{DependencyStatus::Available, "Available"},
        std::pair{DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        std::pair{DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        std::pair{DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        std::pair{DependencyStatus::UnavailablePermission, "UnavailablePermission"},
        std::pair{DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
        std::pair{DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        std::pair{DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
}

/// The runner's short forms (`analytics.status=missing`).
constexpr auto ShortDependencyStatusNames(DependencyStatus) {
    // Each row must be a DependencyStatus paired with a string literal, because std::array deduces
    // one element type from them all.
    return std::array{
        std::pair{DependencyStatus::Available, "available"},
        std::pair{DependencyStatus::UnavailableDisabled, "disabled"},
        std::pair{DependencyStatus::UnavailableInvalid, "invalid"},
        std::pair{DependencyStatus::UnavailableMissing, "missing"},
        std::pair{DependencyStatus::UnavailablePermission, "permission"},
        std::pair{DependencyStatus::UnavailableUpdateRequired, "updateRequired"},
        std::pair{DependencyStatus::UnavailableUpdating, "updating"},
        std::pair{DependencyStatus::UnavailableOther, "other"},
    };
}

/// Member names or short forms, in any letter case.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

} // namespace services::sdk
