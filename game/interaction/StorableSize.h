#pragma once
#include <array>
#include <cstdint>
#include <utility>

/// Size class of a storable object. `NULL_` (spelled "NULL" in data) marks an
/// empty container; the macro NULL takes the plain spelling.
enum class StorableSize : std::int32_t {
    SMALL = 0,
    MEDIUM = 1,
    BIG = 2,
    NULL_ = 3,
    EXTRA_LARGE = 4,
};

constexpr auto EnumTable(StorableSize) {
    using S = StorableSize;
    return std::array{std::pair{S::SMALL, "SMALL"}, std::pair{S::MEDIUM, "MEDIUM"}, std::pair{S::BIG, "BIG"},
                      std::pair{S::NULL_, "NULL"}, std::pair{S::EXTRA_LARGE, "EXTRA_LARGE"}};
}
