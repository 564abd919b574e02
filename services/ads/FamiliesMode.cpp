#include "services/ads/FamiliesMode.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/RunnerSettings.h"

namespace services {

bool FamiliesMode::IsOn() { return engine::PlayerPrefs::GetInt(PrefKey, defaultOn ? 1 : 0) != 0; }

void FamiliesMode::Set(bool on) {
    engine::PlayerPrefs::SetInt(PrefKey, on ? 1 : 0);
    engine::PlayerPrefs::Save();
    engine::Debug::Log(std::string("[FamiliesMode] ") + (on ? "on" : "off"));
}

float FamiliesMode::CapCloseSeconds(float seconds) {
    return IsOn() ? std::min(seconds, static_cast<float>(MaxCloseSeconds)) : seconds;
}

int FamiliesMode::CapCloseSeconds(int seconds) { return IsOn() ? std::min(seconds, MaxCloseSeconds) : seconds; }

void FamiliesMode::RegisterRunnerSetting() {
    engine::RunnerSettings::Register(
        "families",
        [](std::string_view, std::string_view value) {
            if (value != "on" && value != "off") return false;
            defaultOn = value == "on";
            return true;
        },
        "on or off: families mode until a grown-up switches it in the settings panel (default on)");
}

} // namespace services
