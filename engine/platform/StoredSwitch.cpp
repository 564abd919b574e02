/*
 * Turns yes/no choices into integers in PlayerPrefs and back, and lets a runner setting change the
 * default that callers pass in; a stored choice outranks both.
 */
#include "engine/platform/StoredSwitch.h"

#include <utility>

#include "engine/log/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/RunnerSettings.h"

namespace engine {

bool StoredSwitch::IsOn(std::string_view prefKey, bool defaultOn) {
    return PlayerPrefs::GetInt(prefKey, defaultOn ? 1 : 0) != 0;
}

void StoredSwitch::Set(std::string_view prefKey, bool on) {
    PlayerPrefs::SetInt(prefKey, on ? 1 : 0);
    PlayerPrefs::Save();
    Debug::Log("[" + std::string(prefKey) + "] " + (on ? "on" : "off"));
}

// The lambda keeps a reference to `defaultOn`, so that variable must outlive the registration. A
// refused value leaves it unchanged.
void StoredSwitch::RegisterDefault(std::string setting, bool& defaultOn, std::string help) {
    RunnerSettings::Register(
        std::move(setting),
        [&defaultOn](std::string_view value) {
            if (value != "on" && value != "off") return false;
            defaultOn = value == "on";
            return true;
        },
        std::move(help));
}

} // namespace engine
