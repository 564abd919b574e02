/*
 * Converts platforms to text and back through the enum's table helpers, with "?" when EnumName
 * returns null.
 */
#include "engine/platform/RuntimePlatform.h"

#include "engine/core/EnumTable.h"

namespace engine {

std::string_view ToString(RuntimePlatform platform) {
    const char* name = EnumName(platform);
    return name ? name : "?";
}

std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) { return EnumParseIgnoreCase<RuntimePlatform>(name); }

} // namespace engine
