/*
 * Describes a placement's fields for the field table and lets runtime settings override its ad
 * unit id by placement name. The override is looked up at each call, so a setting made after the
 * config was read still applies to the next load.
 */
#include "services/ads/AdUnitConfig.h"

#include "engine/platform/RunnerSettings.h"
#include "services/ads/FamiliesMode.h"
#include "services/sdk/LocalAdsSettings.h"

namespace services {

void AdUnitConfig::Fields(engine::FieldTable<AdUnitConfig>& t) {
    t.Field("adName", &AdUnitConfig::adName);
    t.Field("priority", &AdUnitConfig::priority);
    t.Field("adType", &AdUnitConfig::adType);
    t.Field("adUnitId", &AdUnitConfig::adUnitId);
    t.Field("autoLoad", &AdUnitConfig::autoLoad);
    t.Field("position", &AdUnitConfig::position);
    t.Field("useCustomPosition", &AdUnitConfig::useCustomPosition);
    t.Field("mrecCoordinates", &AdUnitConfig::mrecCoordinates);
}

std::string AdUnitConfig::ResolvedAdUnitId() const {
    auto it = AdUnitIdSettings::ids.find(adName);
    // An entry wins even when its value is empty, which then makes LoadAd refuse.
    return it == AdUnitIdSettings::ids.end() ? adUnitId : it->second;
}

void RegisterAdSettings() {
    sdk::RegisterLocalAdsSettings();
    FamiliesMode::RegisterRunnerSetting();
    static constexpr std::string_view Prefix = "ads.unitId.";
    engine::RunnerSettings::Register(
        "ads.unitId.*",
        [](std::string_view key, std::string_view value) {
            // A key that is just the prefix names no placement and is rejected; "ads.unitId.home"
            // stores under "home".
            if (key.size() <= Prefix.size()) return false;
            AdUnitIdSettings::ids[std::string(key.substr(Prefix.size()))] = std::string(value);
            return true;
        },
        "ads.unitId.<adName>=ID: the network's id of that placement, replacing AdConfigList's");
}

std::string MaskedAdUnitId(const std::string& adUnitId) {
    constexpr std::size_t Kept = 4;
    // Eight characters or fewer are hidden entirely; with nine, the last four show.
    if (adUnitId.size() <= Kept * 2) return "****";
    return "****" + adUnitId.substr(adUnitId.size() - Kept);
}

} // namespace services
