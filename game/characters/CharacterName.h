#pragma once
#include <array>
#include <cstdint>
#include <utility>

/// Which built-in character a Character is; the game logic does not branch on it.
enum class CharacterName : std::int32_t { COCO = 0, NEIL = 1, MIA = 2, GUS = 3, MATT = 4 };

constexpr auto EnumTable(CharacterName) {
    using N = CharacterName;
    return std::array{std::pair{N::COCO, "COCO"}, std::pair{N::NEIL, "NEIL"}, std::pair{N::MIA, "MIA"},
                      std::pair{N::GUS, "GUS"}, std::pair{N::MATT, "MATT"}};
}
