#include "engine/platform/RuntimePlatform.h"

#include "engine/platform/EnumNames.h"

namespace engine {
namespace {

constexpr std::array<EnumName<RuntimePlatform>, 3> Names{{
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::Desktop, "Desktop"},
}};

} // namespace

std::string_view ToString(RuntimePlatform platform) { return NameOf(Names, platform); }

std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) { return ValueOf(Names, name); }

} // namespace engine
