#pragma once
#include <array>
#include <cstdint>
#include <utility>

/// What a catalogue item replaces on a character.
enum class OutfitType : std::int32_t { Hair = 0, Shirt = 1, Pant = 2, Dress = 3 };

constexpr auto EnumTable(OutfitType) {
    using T = OutfitType;
    return std::array{std::pair{T::Hair, "Hair"}, std::pair{T::Shirt, "Shirt"}, std::pair{T::Pant, "Pant"},
                      std::pair{T::Dress, "Dress"}};
}
