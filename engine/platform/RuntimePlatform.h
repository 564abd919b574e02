#pragma once
#include <optional>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

std::string_view ToString(RuntimePlatform platform);
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);

} // namespace engine
