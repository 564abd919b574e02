/*
 * Lists the platforms the engine can report and pairs each with its text name; a new member needs
 * a row in EnumTable as well.
 */
#pragma once
#include <array>
#include <optional>
#include <utility>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

std::string_view ToString(RuntimePlatform platform);
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);

constexpr auto EnumTable(RuntimePlatform) {
    return std::array{
        std::pair{RuntimePlatform::Android, "Android"},
        std::pair{RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
        std::pair{RuntimePlatform::Desktop, "Desktop"},
    };
}

} // namespace engine
