#pragma once
#include <string>
#include <string_view>

namespace engine {

/// An on/off choice a grown-up makes once, kept in PlayerPrefs as 1 or 0
/// under its key; until one is stored the caller's default stands.
class StoredSwitch {
public:
    StoredSwitch() = delete;

    static bool IsOn(std::string_view prefKey, bool defaultOn);
    /// Stores and saves at once (a grown-up's choice must survive a crash)
    /// and logs "[<prefKey>] on" or "off".
    static void Set(std::string_view prefKey, bool on);
    /// The runner's `--set <setting>=on|off` picks `defaultOn` until a
    /// grown-up chooses; any other value is refused.
    static void RegisterDefault(std::string setting, bool& defaultOn, std::string help);
};

} // namespace engine
