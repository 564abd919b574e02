/*
 * Numbers the band's instruments and pairs each with its text name, so a new one needs both an
 * enumerator and a row in EnumTable.
 */
#pragma once
#include <array>
#include <cstdint>
#include <utility>

/// The instruments a character can hold in the theatre's band.
enum class MusicInstruments : std::int32_t {
    DRUM = 0,
    KEYBOARD = 1,
    TAMBOURINE = 2,
    TRUMPET = 3,
    GUITAR = 4,
};

constexpr auto EnumTable(MusicInstruments) {
    using I = MusicInstruments;
    return std::array{std::pair{I::DRUM, "DRUM"}, std::pair{I::KEYBOARD, "KEYBOARD"},
                      std::pair{I::TAMBOURINE, "TAMBOURINE"}, std::pair{I::TRUMPET, "TRUMPET"},
                      std::pair{I::GUITAR, "GUITAR"}};
}
