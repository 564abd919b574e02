/*
 * Keeps the families switch in a stored setting and limits close countdowns while it is on.
 */
#include "services/ads/FamiliesMode.h"

#include <algorithm>

#include "engine/platform/StoredSwitch.h"

namespace services {

bool FamiliesMode::IsOn() { return engine::StoredSwitch::IsOn(PrefKey, defaultOn); }

void FamiliesMode::Set(bool on) { engine::StoredSwitch::Set(PrefKey, on); }

// With the mode on, 30 seconds becomes 5 and 3 stays 3; with it off, both pass unchanged.
float FamiliesMode::CapCloseSeconds(float seconds) {
    return IsOn() ? std::min(seconds, static_cast<float>(MaxCloseSeconds)) : seconds;
}

int FamiliesMode::CapCloseSeconds(int seconds) { return IsOn() ? std::min(seconds, MaxCloseSeconds) : seconds; }

void FamiliesMode::RegisterRunnerSetting() {
    engine::StoredSwitch::RegisterDefault(
        "families", defaultOn,
        "on or off: families mode until a grown-up switches it in the settings panel (default on)");
}

} // namespace services
