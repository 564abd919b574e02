#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Vector2.h"
#include "engine/scene/DataAsset.h"
#include "services/ads/AdType.h"
#include "services/sdk/IAdsSdk.h"

namespace services {

/// One configured ad placement.
struct AdUnitConfig {
    using AdType = services::AdType;

    std::string adName;
    int priority = 0; ///< lower is tried and shown first
    AdType adType = AdType::Banner;
    /// The network's id of the placement; a setting (`ads.unitId.<adName>`)
    /// replaces it. Empty means the unit cannot load.
    std::string adUnitId;
    bool autoLoad = true;
    sdk::AdPosition position = sdk::AdPosition::Bottom;
    bool useCustomPosition = false;
    engine::Vector2 mrecCoordinates;

    static void Fields(engine::FieldTable<AdUnitConfig>& t);

    /// The id to load with: the setting's when one is set, else the asset's.
    std::string ResolvedAdUnitId() const;
};

/// Ad unit ids set at run time, by unit name: the network account's ids
/// stay out of the asset and the source.
struct AdUnitIdSettings {
    static inline std::map<std::string, std::string> ids;
    static void ResetForTests() { ids.clear(); }
};

/// The placements, loaded from the "AdConfigList" resource.
class AdConfigList : public engine::DataAsset {
public:
    std::vector<AdUnitConfig> adUnits;

    static void Fields(engine::FieldTable<AdConfigList>& t) { t.Field("adUnits", &AdConfigList::adUnits); }
};

/// An ad unit id as the log may show it: its last four characters, the rest
/// masked, so a log shared for support does not hand out the account's ids.
std::string MaskedAdUnitId(const std::string& adUnitId);

/// The ads runner settings: `ads.unitId.<adName>` and the local SDK's.
void RegisterAdSettings();

} // namespace services
