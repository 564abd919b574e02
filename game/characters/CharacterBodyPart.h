#pragma once
#include <array>
#include <cstdint>
#include <utility>

/// The slots of a character a wearable can go into.
enum class CharacterBodyPart : std::int32_t { NONE = 0, LEFTARM = 1, RIGHTARM = 2, HEAD = 3, BODY = 4 };

constexpr auto EnumTable(CharacterBodyPart) {
    using P = CharacterBodyPart;
    return std::array{std::pair{P::NONE, "NONE"}, std::pair{P::LEFTARM, "LEFTARM"}, std::pair{P::RIGHTARM, "RIGHTARM"},
                      std::pair{P::HEAD, "HEAD"}, std::pair{P::BODY, "BODY"}};
}
