/*
 * Pairs each sound pool value with its spelled name; the unnamed parameter of EnumTable only
 * selects the overload by enum type.
 */
#pragma once
#include <array>
#include <cstdint>
#include <utility>

namespace BramwickKit {

/// The sound kit's pools.
enum class SoundKitChannel : std::int32_t { MUSIC_CHANNEL = 0, SFX_CHANNEL = 1, VOICE_CHANNEL = 2 };

constexpr auto EnumTable(SoundKitChannel) {
    return std::array{std::pair{SoundKitChannel::MUSIC_CHANNEL, "MUSIC_CHANNEL"},
                      std::pair{SoundKitChannel::SFX_CHANNEL, "SFX_CHANNEL"},
                      std::pair{SoundKitChannel::VOICE_CHANNEL, "VOICE_CHANNEL"}};
}

} // namespace BramwickKit
